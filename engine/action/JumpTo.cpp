/*
 * Blends between two fixed points and borrows only the hop arc from JumpBy, so outside moves are
 * overwritten on the next update.
 */
#include "engine/action/JumpTo.h"

#include "engine/node/Node.h"

namespace engine
{

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps)
{
    auto* jump = new JumpTo();
    return autoreleasedOrNull(jump, jump->init(duration, position, height, jumps));
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps)
{
    _to = position;
    // The zero offset is a filler: the update here works from _from and _to instead.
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
    // The base start must run too, as it sets up the target.
    _from = target->getPosition();
}

void JumpTo::update(float t)
{
    if (_target)
        _target->setPosition(lerp(_from, _to, t) + Vec2(0.f, hopHeight(t)));
}

}  // namespace engine
