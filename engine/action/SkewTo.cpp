/*
 * Moves both skew angles of the target from their values at start to the requested ones, each
 * update computing from _from and not from the last frame.
 */
#include "engine/action/SkewTo.h"

#include "engine/node/Node.h"

namespace engine
{

SkewTo* SkewTo::create(float duration, float sx, float sy)
{
    auto* skew = new SkewTo();
    return autoreleasedOrNull(skew, skew->init(duration, sx, sy));
}

bool SkewTo::init(float duration, float sx, float sy)
{
    _given = Vec2(sx, sy);
    return initWithDuration(duration);
}

SkewTo* SkewTo::clone() const
{
    return create(_duration, _given.x, _given.y);
}

SkewTo* SkewTo::reverse() const
{
    return nullptr;
}

void SkewTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = Vec2(target->getSkewX(), target->getSkewY());
    // Copied at each start because SkewBy replaces _to, while clone needs the original request.
    _to = _given;
}

void SkewTo::update(float t)
{
    if (!_target)
        return;
    Vec2 skew = lerp(_from, _to, t);
    _target->setSkewX(skew.x);
    _target->setSkewY(skew.y);
}

}  // namespace engine
