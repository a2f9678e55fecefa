/*
 * Moves a node by an offset relative to a start point that follows outside changes.
 */
#include "engine/action/MoveBy.h"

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
    return create(_duration, -_delta);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t)
{
    if (!_target)
        return;
    // Relies on getPosition returning what setPosition stored; a difference would count as an
    // outside move and build up over updates.
    _start += _target->getPosition() - _previous;
    // Uses total progress, not a per-step increment.
    _previous = _start + _delta * t;
    _target->setPosition(_previous);
}

}  // namespace engine
