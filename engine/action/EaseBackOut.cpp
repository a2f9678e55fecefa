/*
 * Runs an inner action along the back-out curve, whose progress passes 1 late in the run and then
 * settles back.
 */
#include "engine/action/EaseBackOut.h"

#include "engine/action/EaseBackIn.h"
#include "engine/action/Easing.h"

namespace engine
{

EaseBackOut* EaseBackOut::create(ActionInterval* action)
{
    auto* ease = new EaseBackOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}

EaseBackOut* EaseBackOut::clone() const
{
    return create(_inner->clone());
}

ActionEase* EaseBackOut::reverse() const
{
    ActionInterval* reversed = _inner->reverse();
    // The reversed run begins where the forward one overshot, so the overshoot has to move to its
    // start.
    return reversed ? EaseBackIn::create(reversed) : nullptr;
}

float EaseBackOut::ease(float t) const
{
    return easing::backOut(t);
}

}  // namespace engine
