/*
 * Rotates, scales and skews a node over time. Each action stores its request in init, reads the
 * node's current value in startWithTarget, and in update blends between two fixed ends, so
 * startWithTarget must come before update. ScaleBy and SkewBy build on ScaleTo and SkewTo and
 * change only the end value; RotateBy and RotateTo stand apart and share no code.
 */
#include "engine/action/TransformActions.h"

#include <cmath>

#include "engine/node/Node.h"

namespace engine
{

RotateBy* RotateBy::create(float duration, float angle)
{
    auto* rotate = new RotateBy();
    return autoreleasedOrNull(rotate, rotate->init(duration, angle));
}

bool RotateBy::init(float duration, float angle)
{
    _angle = angle;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const
{
    return create(_duration, _angle);
}

RotateBy* RotateBy::reverse() const
{
    return create(_duration, -_angle);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _from = target->getRotation();
}

void RotateBy::update(float t)
{
    // Recomputed from _from each time, so a skipped or repeated frame does not alter the result;
    // from 10 by -90, t = 0.5 sets -35.
    if (_target)
        _target->setRotation(lerp(_from, _from + _angle, t));
}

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
    // The remainder drops whole turns: from 730 to 20, -710 becomes -350, and the correction below
    // makes it 10.
    float turn = std::fmod(_to - target->getRotation(), 360.f);
    if (turn > 180.f)
        turn -= 360.f;
    else if (turn <= -180.f)
        turn += 360.f;
    // Shifts the start, not the end, so the action finishes on the requested number: here it runs
    // from 10 to 20, the start being equivalent to 730.
    _from = _to - turn;
}

void RotateTo::update(float t)
{
    if (_target)
        _target->setRotation(lerp(_from, _to, t));
}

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
    // Reset at every start, because ScaleBy overwrites _to with a value that depends on the
    // target.
    _to = _given;
}

void ScaleTo::update(float t)
{
    if (!_target)
        return;
    Vec2 scale = lerp(_from, _to, t);
    _target->setScale(scale.x, scale.y);
}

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
    // Checked before dividing; factors 2 and 0.5 reverse to 0.5 and 2.
    if (_given.x == 0.f || _given.y == 0.f)
        return nullptr;
    return create(_duration, 1.f / _given.x, 1.f / _given.y);
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Runs after the base has filled _from. A scale of (2, 3) with factors (1.5, 2) ends at (3,
    // 6).
    _to = Vec2(_from.x * _given.x, _from.y * _given.y);
}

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
    // The plain request is the end here; SkewBy replaces it after calling this method.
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
    // Uses the _from just read by the base call: a skew of (10, 0) plus (5, -20) ends at (15,
    // -20).
    _to = _from + _given;
}

}  // namespace engine
