#pragma once
// The badge that introduces an enemy kind the player meets for the first time: tapped, it opens the
// kind's page ("ini/tutorial/units/" + name + ".xml") and goes.
#include <string>

#include "ml/IntrusivePtr.h"
#include "ml/MenuExt.h"

class UnitInfo : public MenuExt
{
public:
    static constexpr const char* kDirectory = "ini/tutorial/units/";

    TD_DECLARE_CREATE(UnitInfo)
    bool init(const std::string& enemyName);
    using MenuExt::init;

    // "showinfo"; any other description gets an empty callback.
    Callback get_callback_by_description(const std::string& description) override;
    const std::string& getTutorialFile() const { return _file; }
    void cb_click(engine::Ref* sender);

private:
    std::string _file;
};
