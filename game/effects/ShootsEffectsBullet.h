#pragma once
// Where a bullet hits: a splash near the target's feet, played once.
#include "game/effects/ShootsEffectSprite.h"

class Unit;

class ShootsEffectsBullet : public ShootsEffectSprite
{
public:
    TD_DECLARE_CREATE(ShootsEffectsBullet)
    bool init(Unit* target);
};
