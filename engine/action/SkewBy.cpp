/*
 * Adds a skew to the one the target has at start, with SkewTo doing the interpolation.
 */
#include "engine/action/SkewBy.h"

namespace engine
{

SkewBy* SkewBy::create(float duration, float dx, float dy)
{
    auto* skew = new SkewBy();
    return autoreleasedOrNull(skew, skew->init(duration, dx, dy));
}

SkewBy* SkewBy::clone() const
{
    return create(_duration, _given.x, _given.y);
}

SkewBy* SkewBy::reverse() const
{
    return create(_duration, -_given.x, -_given.y);
}

void SkewBy::startWithTarget(Node* target)
{
    SkewTo::startWithTarget(target);
    // Overwrites the base's end: from 10, a given 5 ends at 15.
    _to = _from + _given;
}

}  // namespace engine
