#pragma once
// Flames on a burning unit, drawn just below it, for as long as it burns.
#include "game/effects/ShootsEffectsElectro.h"

class ShootsEffectsFire : public ShootsEffectsElectro
{
public:
    // Null when the unit wears flames already or does not burn.
    TD_DECLARE_CREATE(ShootsEffectsFire)
    bool init(Unit* target);
    static Worn& worn();

protected:
    bool elementLasts() const override;
    engine::Point place() const override;
    int depth() const override;
};
