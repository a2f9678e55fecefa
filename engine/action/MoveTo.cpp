/*
 * Moves a node along a line from its position at launch to a fixed point.
 */
#include "engine/action/MoveTo.h"

#include "engine/node/Node.h"

namespace engine
{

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
    _from = target->getPosition();
}

void MoveTo::update(float t)
{
    // Depends on progress alone, so moves made by others between updates are overwritten, unlike
    // with MoveBy.
    if (_target)
        _target->setPosition(lerp(_from, _to, t));
}

}  // namespace engine
