#pragma once
// ActionText counts the number a label shows from its value at the start to `to`, written between a
// prefix and a suffix: as an integer, or with two decimals.
#include <string>

#include "engine/action/ActionInterval.h"
#include "ml/IntrusivePtr.h"

namespace engine
{
class Label;
}

class ActionText : public engine::ActionInterval
{
public:
    static IntrusivePtr<ActionText> create(float duration, float to, bool integer,
                                           const std::string& prefix = "", const std::string& suffix = "");
    bool init(float duration, float to, bool integer, const std::string& prefix, const std::string& suffix);

    ActionText* clone() const override;
    // Counts to the same value again.
    ActionText* reverse() const override;
    // Reads the start value from the label's text without this action's prefix and suffix. A target
    // that is no label is logged and left alone.
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    ActionText() = default;

private:
    // An autoreleased copy of the five values.
    ActionText* copy() const;
    std::string numberText(const std::string& text) const;

    engine::Label* _label = nullptr;
    float _from = 0.f;
    float _to = 0.f;
    bool _integer = true;
    std::string _prefix;
    std::string _suffix;
};
