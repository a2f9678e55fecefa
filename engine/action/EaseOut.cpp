/*
 * Runs an interval action through a root curve, fast first and slow last; it pairs with EaseIn for
 * reversal.
 */
#include "engine/action/EaseOut.h"

#include "engine/action/EaseIn.h"
#include "engine/action/Easing.h"

namespace engine
{

EaseOut* EaseOut::create(ActionInterval* action, float rate)
{
    auto* ease = new EaseOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action, rate));
}

EaseOut* EaseOut::clone() const
{
    return create(_inner->clone(), _rate);
}

ActionEase* EaseOut::reverse() const
{
    ActionInterval* reversed = _inner->reverse();
    // EaseIn undoes this curve: at rate 2, easeOut takes 0.25 to 0.5 and easeIn takes 0.5 back to
    // 0.25.
    return reversed ? EaseIn::create(reversed, _rate) : nullptr;
}

float EaseOut::ease(float t) const
{
    return easing::easeOut(t, _rate);
}

}  // namespace engine
