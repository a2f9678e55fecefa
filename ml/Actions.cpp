/*
 * Rewrites a label's text on each step of a timed action so that its number runs towards a target
 * value. The start value is not a parameter: startWithTarget() takes it from the text the label
 * shows at that moment, so it must run before update(). Between start and stop the action holds a
 * plain pointer to the label, and without one update() does nothing.
 */
#include "ml/Actions.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "ml/Conversions.h"

IntrusivePtr<ActionText> ActionText::create(float duration, float to, bool integer, const std::string& prefix,
                                            const std::string& suffix)
{
    IntrusivePtr<ActionText> action(new ActionText());
    // The smart pointer holds its own reference, so the one from new is given up here; a failed
    // init then frees the action through reset().
    action->release();
    if (!action->init(duration, to, integer, prefix, suffix))
        action.reset();
    return action;
}

bool ActionText::init(float duration, float to, bool integer, const std::string& prefix,
                      const std::string& suffix)
{
    if (!initWithDuration(duration))
        return false;
    _to = to;
    _integer = integer;
    _prefix = prefix;
    _suffix = suffix;
    return true;
}

ActionText* ActionText::clone() const
{
    return copy();
}

ActionText* ActionText::reverse() const
{
    return copy();
}

ActionText* ActionText::copy() const
{
    ActionText* action = new ActionText();
    // The start value and label are not copied; the copy reads its own when it starts.
    return autoreleasedOrNull(action, action->init(getDuration(), _to, _integer, _prefix, _suffix));
}

void ActionText::startWithTarget(engine::Node* target)
{
    ActionInterval::startWithTarget(target);
    _label = dynamic_cast<engine::Label*>(target);
    if (!_label)
    {
        engine::log("ActionText: target [%s] shows no text; nothing counts",
                    target ? target->getName().c_str() : "");
        return;
    }
    // With prefix "Gold: " a label showing "Gold: 50" starts from 50.
    _from = strToFloat(numberText(_label->getString()));
}

void ActionText::stop()
{
    _label = nullptr;
    ActionInterval::stop();
}

void ActionText::update(float t)
{
    if (!_label)
        return;
    const float value = lerp(_from, _to, t);
    // Kept within int so that the integer part is defined for any value.
    const float whole = std::clamp(value, -2.0e9f, 2.0e9f);
    // The cast drops the fraction, so 9.7 shows as 9.
    const std::string number = _integer ? intToStr(static_cast<int>(whole)) : floatToStr(value);
    _label->setString(_prefix + number + _suffix);
}

std::string ActionText::numberText(const std::string& text) const
{
    // A prefix or suffix that is not there is skipped, so a label with a bare number works too.
    std::string number = text;
    if (!_prefix.empty() && number.starts_with(_prefix))
        number.erase(0, _prefix.size());
    if (!_suffix.empty() && number.ends_with(_suffix))
        number.erase(number.size() - _suffix.size());
    return number;
}
