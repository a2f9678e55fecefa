/*
 * Supplies the look, the end condition and the place of flames, while the base class does the
 * wearing and following.
 */
#include "game/effects/ShootsEffectsFire.h"

#include "game/unit/Unit.h"

namespace
{
const float kResistant = 1.01f;
const float kNoTotal = 0.001f;
// The flames are drawn this far below the unit.
const int kBelowUnit = 2;
// The foot of the flames on their frames.
const engine::Vec2 kFoot(0.5f, 0.125f);
}  // namespace

// A registry separate from that of the sparks, so one unit can wear both at once.
ShootsEffectsElectro::Worn& ShootsEffectsFire::worn()
{
    static Worn units;
    return units;
}

bool ShootsEffectsFire::init(Unit* target)
{
    if (!initWithFrames(frames("fire2::fire2_", 10), 0.5f, true))
        return false;
    setAnchorPoint(kFoot);
    setScale(target->extra().fireScale);
    return wear(target, worn());
}

bool ShootsEffectsFire::elementLasts() const
{
    const mlEffect& effect = getTarget()->getEffect();
    return effect.positive.fireResist <= kResistant && effect.negative.fireTotal > kNoTotal;
}

engine::Point ShootsEffectsFire::place() const
{
    return getTarget()->extra().firePosition;
}

int ShootsEffectsFire::depth() const
{
    // Asked anew on every follow, so the flames keep their place as the unit's order changes: a
    // unit at 50 has them at 48.
    return getTarget()->getLocalZOrder() - kBelowUnit;
}
