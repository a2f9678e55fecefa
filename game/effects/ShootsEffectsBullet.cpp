/*
 * Plays a splash once at a random offset from where the target stood when hit; it does not follow
 * the target.
 */
#include "game/effects/ShootsEffectsBullet.h"

#include "game/EllipseRange.h"
#include "game/unit/Unit.h"

namespace
{
const float kDuration = 0.5f;
const float kSideways = 25;
const float kUpOrDown = 12;
// The centre of the splash on its frames.
const engine::Vec2 kCentre(0.5f, 0.375f);
}  // namespace

bool ShootsEffectsBullet::init(Unit* target)
{
    if (!initWithFrames(frames("splash::splash1_", 11), kDuration, false))
        return false;
    // Equal to the animation's length, so the visual goes when its last frame has had its time.
    setLifetime(kDuration);
    setAnchorPoint(kCentre);
    const float sideways = randomMinus1To1() * kSideways;
    const float upOrDown = randomMinus1To1() * kUpOrDown / isometricValue();
    setPosition(target->getPosition() + engine::Point(sideways, upOrDown));
    return true;
}
