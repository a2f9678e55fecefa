/*
 * Draws a beam by stretching and turning one square picture between two points. Both ends are
 * fixed in init, so the beam does not move with the units afterwards; follow changes only the
 * opacity.
 */
#include "game/effects/ShootsEffectLaser.h"

#include <cmath>

#include "game/unit/Unit.h"
#include "ml/Conversions.h"

namespace
{
const float kFlash = 0.1f;
const float kDuration = 0.2f;
const float kBright = 192;
const float kDim = 64;
// The beam ends this far above the target's feet.
const engine::Point kTargetAim(0, 20);
}  // namespace

// Only the exact angles match; a facing of 134, say, gives "position0".
std::string ShootsEffectLaser::positionKey(unsigned facing)
{
    switch (facing)
    {
        case 135:
            return "position1";
        case 225:
            return "position2";
        case 315:
            return "position3";
        default:
            return "position0";
    }
}

bool ShootsEffectLaser::init(Unit* shooter, Unit* target, const ParamCollection& params)
{
    if (!initWithImage("units::square.png", "images/square.png"))
        return false;
    const engine::Point from =
        shooter->getPosition() +
        strTo<engine::Point>(params.get(positionKey(shooter->getMover().getCurrentAngle())));
    const engine::Point to = target->getPosition() + kTargetAim;
    const engine::Point along = to - from;
    const engine::Size size = getContentSize();
    const float width = strTo<float>(params.get("width", "1"));
    // Anchored at the middle of its left edge, the picture stretches and turns about the shooter's
    // end.
    setAnchorPoint(engine::Vec2(0, 0.5f));
    setPosition(from);
    // Scales are relative to the picture: a distance of 100 with a picture 10 wide gives 10. The
    // lower bound of 1 avoids dividing by an empty size. The beam is 2 * width high.
    setScale(along.length() / std::max(size.width, 1.f), 2 * width / std::max(size.height, 1.f));
    // The minus turns the anticlockwise angle of atan2 into a clockwise one.
    setRotation(-std::atan2(along.y, along.x) * 180.f / 3.14159265f);
    setColor(strTo<engine::Color3B>(params.get("color", "FF0000")));
    setLifetime(kDuration);
    follow();
    return true;
}

void ShootsEffectLaser::follow()
{
    const float age = getAge();
    // Rises from 0 to 192 in the first 0.1 s, then falls towards 64: 96 at 0.05 s, 128 at 0.15 s.
    const float opacity = age < kFlash ? kBright * age / kFlash : kBright + (kDim - kBright) * (age - kFlash) / kFlash;
    setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0.f, 255.f)));
}
