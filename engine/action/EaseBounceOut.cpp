/*
 * Runs an inner action along the bounce-out curve; near the end, progress falls back from the
 * inner's end state before it comes to rest there.
 */
#include "engine/action/EaseBounceOut.h"

#include "engine/action/EaseBounceIn.h"
#include "engine/action/Easing.h"

namespace engine
{

EaseBounceOut* EaseBounceOut::create(ActionInterval* action)
{
    auto* ease = new EaseBounceOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}

EaseBounceOut* EaseBounceOut::clone() const
{
    return create(_inner->clone());
}

ActionEase* EaseBounceOut::reverse() const
{
    ActionInterval* reversed = _inner->reverse();
    // The forward bounces happen at the inner's end, which is where the reversed run sets off, so
    // it needs bounce-in.
    return reversed ? EaseBounceIn::create(reversed) : nullptr;
}

float EaseBounceOut::ease(float t) const
{
    return easing::bounceOut(t);
}

}  // namespace engine
