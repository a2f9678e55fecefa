/*
 * Position actions in two styles. The By actions remember what they last wrote and fold any
 * outside change into their start point, so several can run on one node. The To actions blend
 * between a start read at launch and a fixed end, so they overwrite outside moves.
 */
#include "engine/action/MoveActions.h"

#include <algorithm>
#include <cmath>

#include "engine/node/Node.h"

namespace engine
{

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    auto* move = new MoveBy();
    return autoreleasedOrNull(move, move->init(duration, delta));
}

bool MoveBy::init(float duration, const Vec2& delta)
{
    _delta = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const
{
    return create(_duration, _delta);
}

MoveBy* MoveBy::reverse() const
{
    // Needs no start position, so it works on an action that has not run yet.
    return create(_duration, -_delta);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Equal values make the first update see no outside move, unless the node is moved in between.
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t)
{
    if (!_target)
        return;
    // With a start at x = 10 and an offset of 100, t = 0.5 writes 60. If other code then moves the
    // node to 65, the start becomes 15 and t = 0.6 gives 75.
    _start += _target->getPosition() - _previous;
    _previous = _start + _delta * t;
    _target->setPosition(_previous);
}

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    auto* move = new MoveTo();
    return autoreleasedOrNull(move, move->init(duration, position));
}

bool MoveTo::init(float duration, const Vec2& position)
{
    _to = position;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const
{
    return create(_duration, _to);
}

MoveTo* MoveTo::reverse() const
{
    return nullptr;
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read at start rather than at creation, so earlier actions may move the node first.
    _from = target->getPosition();
}

void MoveTo::update(float t)
{
    if (_target)
        _target->setPosition(lerp(_from, _to, t));
}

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
    // At t = 1 the product is a whole number, so the remainder is 0 and the node lands on the
    // path. Zero jumps give 0 throughout.
    float hop = std::fmod(t * static_cast<float>(_jumps), 1.f);
    return _height * 4.f * hop * (1.f - hop);
}

void JumpBy::update(float t)
{
    if (!_target)
        return;
    _start += _target->getPosition() - _previous;
    // The hop is part of the remembered position; otherwise the next update would take it for an
    // outside move.
    _previous = _start + _delta * t + Vec2(0.f, hopHeight(t));
    _target->setPosition(_previous);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    auto* jump = new JumpTo();
    return autoreleasedOrNull(jump, jump->init(duration, position, height, jumps));
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps)
{
    _to = position;
    // Only the height and jump count matter to the base, since update is overridden.
    return JumpBy::init(duration, Vec2::ZERO, height, jumps);
}

JumpTo* JumpTo::clone() const
{
    return create(_duration, _to, _height, _jumps);
}

JumpTo* JumpTo::reverse() const
{
    return nullptr;
}

void JumpTo::startWithTarget(Node* target)
{
    JumpBy::startWithTarget(target);
    _from = target->getPosition();
}

void JumpTo::update(float t)
{
    // The arc is added to the straight blend and vanishes at both ends.
    if (_target)
        _target->setPosition(lerp(_from, _to, t) + Vec2(0.f, hopHeight(t)));
}

}  // namespace engine
