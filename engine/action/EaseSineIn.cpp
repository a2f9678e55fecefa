/*
 * Runs an interval action through the rising quarter-cosine curve, with EaseSineOut as its partner
 * for reversal.
 */
#include "engine/action/EaseSineIn.h"

#include "engine/action/EaseSineOut.h"
#include "engine/action/Easing.h"

namespace engine
{

EaseSineIn* EaseSineIn::create(ActionInterval* action)
{
    auto* ease = new EaseSineIn();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}

EaseSineIn* EaseSineIn::clone() const
{
    return create(_inner->clone());
}

ActionEase* EaseSineIn::reverse() const
{
    ActionInterval* reversed = _inner->reverse();
    // The pair mirrors exactly: 1 - sineOut(1 - t) equals sineIn(t), so the slow part stays at the
    // same place.
    return reversed ? EaseSineOut::create(reversed) : nullptr;
}

float EaseSineIn::ease(float t) const
{
    return easing::sineIn(t);
}

}  // namespace engine
