#include "game/effects/ShootsEffectsBullet.h"

#include "game/EllipseRange.h"
#include "game/unit/Unit.h"

namespace
{
const float kDuration = 0.5f;
const float kSideways = 25;
const float kUpOrDown = 12;
}  // namespace

bool ShootsEffectsBullet::init(Unit* target)
{
    if (!initWithFrames(frames("splash::splash1_", 11), kDuration, false))
        return false;
    setLifetime(kDuration);
    const float sideways = randomMinus1To1() * kSideways;
    const float upOrDown = randomMinus1To1() * kUpOrDown / isometricValue();
    setPosition(target->getPosition() + engine::Point(sideways, upOrDown));
    return true;
}
