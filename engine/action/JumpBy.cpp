/*
 * Moves a node by an offset while adding parabolic hops, rebasing its start point on each update
 * to keep outside moves.
 */
#include "engine/action/JumpBy.h"

#include <algorithm>
#include <cmath>

#include "engine/node/Node.h"

namespace engine
{

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps)
{
    auto* jump = new JumpBy();
    return autoreleasedOrNull(jump, jump->init(duration, delta, height, jumps));
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps)
{
    _delta = delta;
    _height = height;
    _jumps = std::max(0, jumps);
    return initWithDuration(duration);
}

JumpBy* JumpBy::clone() const
{
    return create(_duration, _delta, _height, _jumps);
}

JumpBy* JumpBy::reverse() const
{
    return create(_duration, -_delta, _height, _jumps);
}

void JumpBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

float JumpBy::hopHeight(float t) const
{
    // The fraction is the progress within one hop. With 2 jumps and height 50, t = 0.25 gives 0.5
    // and height 50; t = 0.5 gives 0.
    float hop = std::fmod(t * static_cast<float>(_jumps), 1.f);
    return _height * 4.f * hop * (1.f - hop);
}

void JumpBy::update(float t)
{
    if (!_target)
        return;
    // Any change since the last write came from elsewhere and shifts the whole path.
    _start += _target->getPosition() - _previous;
    _previous = _start + _delta * t + Vec2(0.f, hopHeight(t));
    _target->setPosition(_previous);
}

}  // namespace engine
