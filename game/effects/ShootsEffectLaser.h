#pragma once
// A laser beam from the shooter to the target, flashing up and fading in 0.2 s. Parameters:
// "position" + k, the beam's start on the shooter (k is 1, 2 or 3 when the shooter faces 135, 225 or
// 315 degrees, else 0); "width" (1); "color" ("FF0000").
#include "game/effects/ShootsEffectSprite.h"
#include "ml/ParamCollection.h"

class Unit;

class ShootsEffectLaser : public ShootsEffectSprite
{
public:
    TD_DECLARE_CREATE(ShootsEffectLaser)
    bool init(Unit* shooter, Unit* target, const ParamCollection& params);
    // The beam's start parameter for a facing angle.
    static std::string positionKey(unsigned facing);

protected:
    void follow() override;
};
