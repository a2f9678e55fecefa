/*
 * Changes the pace of an inner interval action without changing its length. ActionEase forwards
 * start, stop and update to the inner, and on each update the concrete class's ease(t) bends the
 * progress first. The inner is used directly, so an init must have succeeded before the action is
 * started.
 */
#include "engine/action/EaseActions.h"

#include "engine/action/Easing.h"

namespace engine
{

bool ActionEase::initWithAction(ActionInterval* action)
{
    if (!action)
        return false;
    _inner = action;
    // The duration is read once here; a later change to the inner's would not reach the ease.
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop()
{
    // The inner stops first, the reverse of the start order.
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    // The eased value is passed on unclamped, so a curve that leaves 0..1 drives the inner past
    // its ends.
    _inner->update(ease(t));
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate)
{
    _rate = rate;
    // Qualified because the two-argument overload hides the base's one-argument one.
    return ActionEase::initWithAction(action);
}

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
    // The two curves undo each other: at rate 2, 0.5 eases in to 0.25 and 0.25 eases out to 0.5.
    return reversed ? EaseOut::create(reversed, _rate) : nullptr;
}

float EaseIn::ease(float t) const
{
    return easing::easeIn(t, _rate);
}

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
    return reversed ? EaseIn::create(reversed, _rate) : nullptr;
}

float EaseOut::ease(float t) const
{
    return easing::easeOut(t, _rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate)
{
    auto* ease = new EaseInOut();
    return autoreleasedOrNull(ease, ease->initWithAction(action, rate));
}

EaseInOut* EaseInOut::clone() const
{
    return create(_inner->clone(), _rate);
}

ActionEase* EaseInOut::reverse() const
{
    ActionInterval* reversed = _inner->reverse();
    // The second half mirrors the first, so the same class and rate also fit the backward run.
    return reversed ? EaseInOut::create(reversed, _rate) : nullptr;
}

float EaseInOut::ease(float t) const
{
    return easing::easeInOut(t, _rate);
}

EaseBezierAction* EaseBezierAction::create(ActionInterval* action, float p0, float p1, float p2, float p3)
{
    auto* ease = new EaseBezierAction();
    return autoreleasedOrNull(ease, ease->init(action, p0, p1, p2, p3));
}

bool EaseBezierAction::init(ActionInterval* action, float p0, float p1, float p2, float p3)
{
    _p0 = p0;
    _p1 = p1;
    _p2 = p2;
    _p3 = p3;
    return initWithAction(action);
}

EaseBezierAction* EaseBezierAction::clone() const
{
    return create(_inner->clone(), _p0, _p1, _p2, _p3);
}

EaseBezierAction* EaseBezierAction::reverse() const
{
    ActionInterval* reversed = _inner->reverse();
    // Backwards, the curve is 1 - B(1 - t): the values swap ends and each is taken from 1.
    return reversed ? create(reversed, 1.f - _p3, 1.f - _p2, 1.f - _p1, 1.f - _p0) : nullptr;
}

float EaseBezierAction::ease(float t) const
{
    return easing::bezier(t, _p0, _p1, _p2, _p3);
}

}  // namespace engine
