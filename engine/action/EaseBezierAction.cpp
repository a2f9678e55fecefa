/*
 * Runs an inner action along a cubic curve set by four control values, which init stores before it
 * hands the action to ActionEase.
 */
#include "engine/action/EaseBezierAction.h"

#include "engine/action/Easing.h"

namespace engine
{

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
    // Values 0, 0.2, 0.6, 1 become 0, 0.4, 0.8, 1. Halfway, the first curve gives 0.425 and the
    // second 0.575, which add up to 1 as a time reversal requires.
    return reversed ? create(reversed, 1.f - _p3, 1.f - _p2, 1.f - _p1, 1.f - _p0) : nullptr;
}

float EaseBezierAction::ease(float t) const
{
    return easing::bezier(t, _p0, _p1, _p2, _p3);
}

}  // namespace engine
