/*
 * Runs an interval action through a symmetric power curve; copies and reversals go back through
 * create around the inner action's own clone or reverse.
 */
#include "engine/action/EaseInOut.h"

#include "engine/action/Easing.h"

namespace engine
{

EaseInOut* EaseInOut::create(ActionInterval* action, float rate)
{
    auto* ease = new EaseInOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action, rate));
}

EaseInOut* EaseInOut::clone() const
{
    return create(_inner->clone(), _rate);
}

ActionEase* EaseInOut::reverse() const
{
    ActionInterval* reversed = _inner->reverse();
    // No partner class is needed, since easeInOut(1 - t) equals 1 - easeInOut(t).
    return reversed ? EaseInOut::create(reversed, _rate) : nullptr;
}

float EaseInOut::ease(float t) const
{
    return easing::easeInOut(t, _rate);
}

}  // namespace engine
