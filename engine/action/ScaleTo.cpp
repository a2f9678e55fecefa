/*
 * Moves the target's x and y scales from their values at start to the requested ones; the
 * single-scale create uses one value for both.
 */
#include "engine/action/ScaleTo.h"

#include "engine/node/Node.h"

namespace engine
{

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy)
{
    auto* scale = new ScaleTo();
    return autoreleasedOrNull(scale, scale->init(duration, sx, sy));
}

bool ScaleTo::init(float duration, float sx, float sy)
{
    _given = Vec2(sx, sy);
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const
{
    return create(_duration, _given.x, _given.y);
}

ScaleTo* ScaleTo::reverse() const
{
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = Vec2(target->getScaleX(), target->getScaleY());
    // _given stays untouched so that clone copies the request, while ScaleBy can put a computed
    // end in _to.
    _to = _given;
}

void ScaleTo::update(float t)
{
    if (!_target)
        return;
    Vec2 scale = lerp(_from, _to, t);
    _target->setScale(scale.x, scale.y);
}

}  // namespace engine
