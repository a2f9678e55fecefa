/*
 * Shows a picture or a frame animation that rises over a unit and fades in and out within
 * kDuration. init chooses the look first and gives up when there is none, then calls follow once
 * so that the visual is placed before its first advance.
 */
#include "game/effects/ShootsEffectHealing.h"

#include <algorithm>
#include <cmath>

#include "game/unit/Unit.h"

namespace
{
const float kDuration = 1;
const float kRise = 20;
const float kFade = 0.2f;
const int kZOrder = 999;

// Ease in and out over [0, 1].
float easeInOut(float t)
{
    return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}
}  // namespace

bool ShootsEffectHealing::init(Unit* target, const ParamCollection& params)
{
    if (!initLook(params))
        return false;
    _target = target;
    _base = target->getPosition();
    setAnchorPoint(engine::Vec2(0.5f, 0));
    setLocalZOrder(kZOrder);
    setLifetime(kDuration);
    follow();
    return true;
}

bool ShootsEffectHealing::initLook(const ParamCollection& params)
{
    const std::string image = params.get("image");
    if (!image.empty())
        return initWithImage(image, image);
    const bool red = params.get("animation") == "red";
    return initWithFrames(frames(red ? "healing.red::hill_red" : "healing.blue::hill_blue_", 19), kDuration, false);
}

void ShootsEffectHealing::follow()
{
    // A unit without a parent has left the map; the sparkle then goes on rising from the last
    // place seen.
    if (_target->getParent())
        _base = _target->getPosition();
    const float t = std::clamp(getAge() / kDuration, 0.f, 1.f);
    setPosition(_base + engine::Point(0, kRise * easeInOut(t)));
    const float left = kDuration - getAge();
    // The smallest of the three wins: at age 0.1 and again at 0.9 the fade is 0.5, and between 0.2
    // and 0.8 it stays 1.
    const float fade = std::min({1.f, getAge() / kFade, left / kFade});
    setOpacity(static_cast<uint8_t>(255 * std::clamp(fade, 0.f, 1.f)));
}
