/*
 * Runs an inner action along a curve that bounces at both ends, so its progress goes back and
 * forth twice over, early and late.
 */
#include "engine/action/EaseBounceInOut.h"

#include "engine/action/Easing.h"

namespace engine
{

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action)
{
    auto* ease = new EaseBounceInOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}

EaseBounceInOut* EaseBounceInOut::clone() const
{
    return create(_inner->clone());
}

ActionEase* EaseBounceInOut::reverse() const
{
    ActionInterval* reversed = _inner->reverse();
    // Either direction starts and finishes with bounces, so the reversed inner keeps this class.
    return reversed ? EaseBounceInOut::create(reversed) : nullptr;
}

float EaseBounceInOut::ease(float t) const
{
    return easing::bounceInOut(t);
}

}  // namespace engine
