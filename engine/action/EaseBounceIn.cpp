/*
 * Runs an inner action along the bounce-in curve; progress rises and falls near the start, so the
 * inner must accept a t lower than the last.
 */
#include "engine/action/EaseBounceIn.h"

#include "engine/action/EaseBounceOut.h"
#include "engine/action/Easing.h"

namespace engine
{

EaseBounceIn* EaseBounceIn::create(ActionInterval* action)
{
    auto* ease = new EaseBounceIn();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}

EaseBounceIn* EaseBounceIn::clone() const
{
    return create(_inner->clone());
}

ActionEase* EaseBounceIn::reverse() const
{
    ActionInterval* reversed = _inner->reverse();
    // The bounces belong to the inner's start, where the reversed run finishes, so they move to
    // the end.
    return reversed ? EaseBounceOut::create(reversed) : nullptr;
}

float EaseBounceIn::ease(float t) const
{
    return easing::bounceIn(t);
}

}  // namespace engine
