/*
 * Multiplies the target's scale by given factors, leaving the interpolation to ScaleTo and
 * replacing only the end value at start.
 */
#include "engine/action/ScaleBy.h"

namespace engine
{

ScaleBy* ScaleBy::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy)
{
    auto* scale = new ScaleBy();
    return autoreleasedOrNull(scale, scale->init(duration, sx, sy));
}

ScaleBy* ScaleBy::clone() const
{
    return create(_duration, _given.x, _given.y);
}

ScaleBy* ScaleBy::reverse() const
{
    // A zero factor has no reciprocal, so it cannot be undone.
    if (_given.x == 0.f || _given.y == 0.f)
        return nullptr;
    return create(_duration, 1.f / _given.x, 1.f / _given.y);
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Must follow the base call, which reads _from and sets _to.
    _to = Vec2(_from.x * _given.x, _from.y * _given.y);
}

}  // namespace engine
