/*
 * Runs an interval action through half a cosine wave, slow at both ends, and builds copies and
 * reversals through create.
 */
#include "engine/action/EaseSineInOut.h"

#include "engine/action/Easing.h"

namespace engine
{

EaseSineInOut* EaseSineInOut::create(ActionInterval* action)
{
    auto* ease = new EaseSineInOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}

EaseSineInOut* EaseSineInOut::clone() const
{
    return create(_inner->clone());
}

ActionEase* EaseSineInOut::reverse() const
{
    ActionInterval* reversed = _inner->reverse();
    // The curve is symmetric about (0.5, 0.5), so it is its own partner.
    return reversed ? EaseSineInOut::create(reversed) : nullptr;
}

float EaseSineInOut::ease(float t) const
{
    return easing::sineInOut(t);
}

}  // namespace engine
