/*
 * Runs an inner action along a curve that overshoots at both ends, so the inner gets progress
 * below 0 and above 1.
 */
#include "engine/action/EaseBackInOut.h"

#include "engine/action/Easing.h"

namespace engine
{

EaseBackInOut* EaseBackInOut::create(ActionInterval* action)
{
    auto* ease = new EaseBackInOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}

EaseBackInOut* EaseBackInOut::clone() const
{
    return create(_inner->clone());
}

ActionEase* EaseBackInOut::reverse() const
{
    ActionInterval* reversed = _inner->reverse();
    // With an overshoot at each end, the backward run needs the same class, not a partner.
    return reversed ? EaseBackInOut::create(reversed) : nullptr;
}

float EaseBackInOut::ease(float t) const
{
    return easing::backInOut(t);
}

}  // namespace engine
