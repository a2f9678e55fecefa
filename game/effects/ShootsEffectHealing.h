#pragma once
// A healing sparkle rising on a healed unit for a second. Parameters: "image" (a still picture), else
// "animation" ("blue", the default, or "red": the sheet's sparkle frames).
#include "game/effects/ShootsEffectSprite.h"
#include "ml/ParamCollection.h"

class Unit;

class ShootsEffectHealing : public ShootsEffectSprite
{
public:
    TD_DECLARE_CREATE(ShootsEffectHealing)
    bool init(Unit* target, const ParamCollection& params);

protected:
    void follow() override;

private:
    bool initLook(const ParamCollection& params);

    IntrusivePtr<Unit> _target;
    engine::Point _base;
};
