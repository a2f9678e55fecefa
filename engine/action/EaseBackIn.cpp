/*
 * Runs an inner action along the back-in curve, whose progress dips below 0 early on; ActionEase
 * handles start, stop and update.
 */
#include "engine/action/EaseBackIn.h"

#include "engine/action/EaseBackOut.h"
#include "engine/action/Easing.h"

namespace engine
{

EaseBackIn* EaseBackIn::create(ActionInterval* action)
{
    auto* ease = new EaseBackIn();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}

EaseBackIn* EaseBackIn::clone() const
{
    return create(_inner->clone());
}

ActionEase* EaseBackIn::reverse() const
{
    ActionInterval* reversed = _inner->reverse();
    // The dip lies at the inner's start, which the reversed run reaches last, hence the back-out
    // curve.
    return reversed ? EaseBackOut::create(reversed) : nullptr;
}

float EaseBackIn::ease(float t) const
{
    return easing::backIn(t);
}

}  // namespace engine
