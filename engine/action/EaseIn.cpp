/*
 * Runs an inner action with progress t^rate: at rate 2, half the time gives a quarter of the way.
 */
#include "engine/action/EaseIn.h"

#include "engine/action/EaseOut.h"
#include "engine/action/Easing.h"

namespace engine
{

EaseIn* EaseIn::create(ActionInterval* action, float rate)
{
    auto* ease = new EaseIn();
    return autoreleasedOrNull(ease, ease->initWithAction(action, rate));
}

EaseIn* EaseIn::clone() const
{
    return create(_inner->clone(), _rate);
}

ActionEase* EaseIn::reverse() const
{
    ActionInterval* reversed = _inner->reverse();
    // The result is of another class, so the return type is the shared base ActionEase; the rate
    // carries over unchanged.
    return reversed ? EaseOut::create(reversed, _rate) : nullptr;
}

float EaseIn::ease(float t) const
{
    return easing::easeIn(t, _rate);
}

}  // namespace engine
