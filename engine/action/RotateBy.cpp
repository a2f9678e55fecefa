/*
 * Turns the target by a fixed angle from the rotation it has when the action starts; reverse
 * negates the angle.
 */
#include "engine/action/RotateBy.h"

#include "engine/node/Node.h"

namespace engine
{

RotateBy* RotateBy::create(float duration, float angle)
{
    auto* rotate = new RotateBy();
    return autoreleasedOrNull(rotate, rotate->init(duration, angle));
}

bool RotateBy::init(float duration, float angle)
{
    _angle = angle;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const
{
    return create(_duration, _angle);
}

RotateBy* RotateBy::reverse() const
{
    return create(_duration, -_angle);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getRotation();
}

void RotateBy::update(float t)
{
    // The sum is not wrapped, which keeps full turns: from 30 by 720, t = 0.5 sets 390.
    if (_target)
        _target->setRotation(lerp(_from, _from + _angle, t));
}

}  // namespace engine
