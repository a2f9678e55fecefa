#pragma once
// The second form of the launch window ("ini/map/choose2.xml", for survival "choose2_survival.xml"):
// one page at a time, normal or hard, switched by the buttons "normal" and "hard"; the stars won, the
// prices and rewards come in as macros. Its play buttons reach the map's callbacks.
#include "game/GameMode.h"
#include "ml/IntrusivePtr.h"
#include "scenes/meta/MetaLayer.h"

class LaunchLevelLayer2 : public MetaLayer
{
public:
    TD_DECLARE_CREATE(LaunchLevelLayer2)
    LaunchLevelLayer2();
    ~LaunchLevelLayer2() override;
    bool init(int index, bool survival);
    Callback get_callback_by_description(const std::string& description) override;
    void onEnter() override;

    // Shows the page of the mode.
    void fetch();
    void cb_gamemode(bool hard);
    GameMode getMode() const { return _mode; }
    int getLevelIndex() const { return _index; }

private:
    GameMode _mode = GameMode::normal;
    int _index = -1;
};
