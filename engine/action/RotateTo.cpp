/*
 * Turns the target to a given angle, choosing the direction at start, when the current rotation is
 * known.
 */
#include "engine/action/RotateTo.h"

#include <cmath>

#include "engine/node/Node.h"

namespace engine
{

RotateTo* RotateTo::create(float duration, float angle)
{
    auto* rotate = new RotateTo();
    return autoreleasedOrNull(rotate, rotate->init(duration, angle));
}

bool RotateTo::init(float duration, float angle)
{
    _to = angle;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const
{
    return create(_duration, _to);
}

RotateTo* RotateTo::reverse() const
{
    return nullptr;
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // fmod keeps the sign and stays within 360 either way, so one correction is enough. From 90 to
    // 300, 210 becomes -150 and the run goes from 450 down to 300.
    float turn = std::fmod(_to - target->getRotation(), 360.f);
    if (turn > 180.f)
        turn -= 360.f;
    else if (turn <= -180.f)
        turn += 360.f;
    _from = _to - turn;
}

void RotateTo::update(float t)
{
    if (_target)
        _target->setRotation(lerp(_from, _to, t));
}

}  // namespace engine
