/*
 * Runs an interval action through a quarter-sine curve that slows towards the end, with EaseSineIn
 * as its partner for reversal.
 */
#include "engine/action/EaseSineOut.h"

#include "engine/action/EaseSineIn.h"
#include "engine/action/Easing.h"

namespace engine
{

EaseSineOut* EaseSineOut::create(ActionInterval* action)
{
    auto* ease = new EaseSineOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}

EaseSineOut* EaseSineOut::clone() const
{
    // The inner action is cloned too, so the copy does not wrap the one held here.
    return create(_inner->clone());
}

ActionEase* EaseSineOut::reverse() const
{
    ActionInterval* reversed = _inner->reverse();
    return reversed ? EaseSineIn::create(reversed) : nullptr;
}

float EaseSineOut::ease(float t) const
{
    return easing::sineOut(t);
}

}  // namespace engine
