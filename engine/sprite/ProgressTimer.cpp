/*
 * Works out which part of a sprite's quad is visible at the current percentage, as rectangles for
 * a bar or as a triangle fan for a sweep. Both are computed in fractions of the quad, with (0, 0)
 * at the bottom left, and only then turned into vertices by the quad. It is read from the sprite
 * on each call, so a new frame on the sprite shows up without further work. The geometry relies on
 * the setters having clamped percentage, midpoint and change rate.
 */
#include "engine/sprite/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/node/NodeVisitor.h"
#include "engine/sprite/Sprite.h"
#include "engine/texture/Texture2D.h"

namespace engine
{

static constexpr float kTwoPi = 6.28318530717958647692f;

static float clamp01(float v)
{
    return std::clamp(v, 0.f, 1.f);
}

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    ProgressTimer* timer = new ProgressTimer();
    return autoreleasedOrNull(timer, timer->initWithSprite(sprite));
}

bool ProgressTimer::initWithSprite(Sprite* sprite)
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    _sprite = sprite;
    // The size is copied at this point; resizing the sprite later does not resize the timer.
    setContentSize(sprite ? sprite->getContentSize() : Size());
    if (sprite)
    {
        // The timer's own colour and opacity replace those the sprite came with.
        sprite->setColor(_realColor);
        sprite->setOpacity(_realOpacity);
    }
}

void ProgressTimer::setPercentage(float percentage)
{
    // NaN needs its own case because std::clamp would pass it through, its comparisons being
    // false.
    _percentage = std::isnan(percentage) ? 0.f : std::clamp(percentage, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint)
{
    _midpoint = Vec2(clamp01(midpoint.x), clamp01(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate)
{
    _barChangeRate = Vec2(clamp01(rate.x), clamp01(rate.y));
}

void ProgressTimer::setColor(const Color3B& color)
{
    Node::setColor(color);
    if (_sprite)
        _sprite->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity)
{
    Node::setOpacity(opacity);
    if (_sprite)
        _sprite->setOpacity(opacity);
}

Color4B ProgressTimer::getVertexColor() const
{
    Texture2D* texture = _sprite ? _sprite->getTexture() : nullptr;
    return vertexColor(_displayedColor, _displayedOpacity, texture && texture->hasPremultipliedAlpha());
}

TexturedQuad ProgressTimer::quadOf(const Vec2& lo, const Vec2& hi) const
{
    // Corners go in the order bottom left, bottom right, top left, top right. The caller must have
    // checked that there is a sprite.
    const TexturedQuad& sprite = _sprite->getQuad();
    return TexturedQuad{sprite.at(lo), sprite.at(Vec2(hi.x, lo.y)), sprite.at(Vec2(lo.x, hi.y)),
                        sprite.at(hi)};
}

std::vector<TexturedQuad> ProgressTimer::getBarQuads() const
{
    std::vector<TexturedQuad> quads;
    if (!_sprite)
        return quads;
    // Per axis the bar covers a band of length (1 - rate) + fraction * rate around the midpoint, pushed
    // back inside the sprite where it would stick out.
    float fraction = _percentage / 100.f;
    auto band = [fraction](float mid, float rate, float& lo, float& hi)
    {
        float length = (1.f - rate) + fraction * rate;
        // At 50 % with rate 1 and midpoint 0.2 the length is 0.5, so lo would be -0.05 and is
        // moved to 0, giving 0..0.5. With rate 0 the length is 1 and the band is 0..1 whatever the
        // midpoint.
        lo = std::clamp(mid - length / 2, 0.f, 1.f - length);
        hi = lo + length;
    };
    Vec2 lo, hi;
    band(_midpoint.x, _barChangeRate.x, lo.x, hi.x);
    band(_midpoint.y, _barChangeRate.y, lo.y, hi.y);
    auto add = [&](Vec2 a, Vec2 b)
    {
        // Leaves out rectangles without area, such as the strip beside a bar that touches the
        // sprite's edge.
        if (b.x - a.x > 0.f && b.y - a.y > 0.f)
            quads.push_back(quadOf(a, b));
    };
    if (!_reverseDirection)
    {
        add(lo, hi);
        return quads;
    }
    // The area around the bar, cut so that no pieces overlap: left and right at full height, then
    // below and above between them.
    add(Vec2(0, 0), Vec2(lo.x, 1));
    add(Vec2(hi.x, 0), Vec2(1, 1));
    add(Vec2(lo.x, 0), Vec2(hi.x, lo.y));
    add(Vec2(lo.x, hi.y), Vec2(hi.x, 1));
    return quads;
}

// Clockwise angle from "up" of the direction d, in [0, 2 pi).
static float clockwiseAngle(const Vec2& d)
{
    // The arguments are x, y instead of the usual y, x, which makes up the zero angle and right a
    // quarter turn.
    float angle = std::atan2(d.x, d.y);
    return angle < 0.f ? angle + kTwoPi : angle;
}

// Where the ray from c at the clockwise angle leaves the unit square.
static Vec2 edgePoint(const Vec2& c, float angle)
{
    Vec2 d(std::sin(angle), std::cos(angle));
    // An axis the ray hardly moves along is skipped, avoiding a division by almost zero. The
    // direction has length 1, so the other axis still sets t.
    const float eps = 1e-6f;
    float t = std::numeric_limits<float>::max();
    if (d.x > eps)
        t = std::min(t, (1.f - c.x) / d.x);
    else if (d.x < -eps)
        t = std::min(t, -c.x / d.x);
    if (d.y > eps)
        t = std::min(t, (1.f - c.y) / d.y);
    else if (d.y < -eps)
        t = std::min(t, -c.y / d.y);
    return Vec2(clamp01(c.x + d.x * t), clamp01(c.y + d.y * t));
}

std::vector<TexturedVertex> ProgressTimer::getRadialFan() const
{
    std::vector<TexturedVertex> fan;
    if (!_sprite || _percentage <= 0.f)
        return fan;
    float sweep = kTwoPi * _percentage / 100.f;
    // A reversed sweep covers the end of the circle: 25 % runs from 270 to 360 degrees, still
    // listed clockwise.
    float from = _reverseDirection ? kTwoPi - sweep : 0.f;
    float to = _reverseDirection ? kTwoPi : sweep;
    const Vec2 c = _midpoint;

    struct Corner
    {
        float angle;
        Vec2 point;
    };
    std::vector<Corner> corners;
    for (Vec2 q : {Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)})
    {
        // A corner lying on the centre has no direction to measure an angle from.
        if (q.equals(c, 1e-6f))
            continue;
        float angle = clockwiseAngle(q - c);
        // Strict comparisons, since a corner exactly at either end is already supplied by
        // edgePoint.
        if (angle > from && angle < to)
            corners.push_back(Corner{angle, q});
    }
    std::sort(corners.begin(), corners.end(),
              [](const Corner& a, const Corner& b) { return a.angle < b.angle; });

    const TexturedQuad& quad = _sprite->getQuad();
    // At 25 % around (0.5, 0.5) the fan is the centre, (0.5, 1), the corner (1, 1) and (1, 0.5).
    // At 100 % the last point meets the first edge point again and closes the shape.
    fan.push_back(quad.at(c));
    fan.push_back(quad.at(edgePoint(c, from)));
    for (const Corner& corner : corners)
        fan.push_back(quad.at(corner.point));
    fan.push_back(quad.at(edgePoint(c, to)));
    return fan;
}

void ProgressTimer::accept(NodeVisitor& visitor)
{
    visitor.visitProgressTimer(*this);
}

}  // namespace engine
