/*
 * Gives an inner action one of three fixed curves, sine, back or bounce, each eased in, out or at
 * both ends. The classes differ just in the easing function they call and in the class their
 * reverse uses; the inner action, its duration and the forwarding of start, stop and update live
 * in ActionEase. In and out classes reverse into each other, and in-out classes into themselves.
 */
#include "engine/action/EaseCurveActions.h"

#include "engine/action/Easing.h"

namespace engine
{

EaseSineIn* EaseSineIn::create(ActionInterval* action)
{
    auto* ease = new EaseSineIn();
    // A null action makes initWithAction return false, and the caller gets null.
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}

EaseSineIn* EaseSineIn::clone() const
{
    // The curve is fixed by the class, so the inner is all there is to copy. It is cloned because
    // start and stop are forwarded to it: two eases sharing one inner would both drive the same
    // object.
    return create(_inner->clone());
}

ActionEase* EaseSineIn::reverse() const
{
    ActionInterval* reversed = _inner->reverse();
    // The forward run is slow near the inner's start. The reversed run gets there last, so it
    // needs the curve that is slow at the end.
    return reversed ? EaseSineOut::create(reversed) : nullptr;
}

float EaseSineIn::ease(float t) const
{
    return easing::sineIn(t);
}

EaseSineOut* EaseSineOut::create(ActionInterval* action)
{
    auto* ease = new EaseSineOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}

EaseSineOut* EaseSineOut::clone() const
{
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
    // Slow at both ends in either direction, so the class stays.
    return reversed ? EaseSineInOut::create(reversed) : nullptr;
}

float EaseSineInOut::ease(float t) const
{
    return easing::sineInOut(t);
}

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
    return reversed ? EaseBackOut::create(reversed) : nullptr;
}

float EaseBackIn::ease(float t) const
{
    // Goes below 0 early on, which moves the inner behind its start.
    return easing::backIn(t);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action)
{
    auto* ease = new EaseBackOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action));
}

EaseBackOut* EaseBackOut::clone() const
{
    return create(_inner->clone());
}

ActionEase* EaseBackOut::reverse() const
{
    ActionInterval* reversed = _inner->reverse();
    // Keeps the overshoot beyond the inner's end, where the reversed run begins.
    return reversed ? EaseBackIn::create(reversed) : nullptr;
}

float EaseBackOut::ease(float t) const
{
    // Goes above 1 late in the run, which moves the inner beyond its end for a while.
    return easing::backOut(t);
}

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
    return reversed ? EaseBackInOut::create(reversed) : nullptr;
}

float EaseBackInOut::ease(float t) const
{
    return easing::backInOut(t);
}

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
    return reversed ? EaseBounceOut::create(reversed) : nullptr;
}

float EaseBounceIn::ease(float t) const
{
    // Progress is not monotonic here. An inner Sequence whose time falls back before its started
    // part holds that part at its start and does not replay earlier ones.
    return easing::bounceIn(t);
}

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
    // Reversing twice leads back to EaseBounceOut, provided the inner can be reversed both times.
    return reversed ? EaseBounceIn::create(reversed) : nullptr;
}

float EaseBounceOut::ease(float t) const
{
    return easing::bounceOut(t);
}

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
    return reversed ? EaseBounceInOut::create(reversed) : nullptr;
}

float EaseBounceInOut::ease(float t) const
{
    // The inner sees falling progress near both ends, not just one.
    return easing::bounceInOut(t);
}

}  // namespace engine
