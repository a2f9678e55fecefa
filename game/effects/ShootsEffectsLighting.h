#pragma once
// A lightning bolt from the shooter to the target's head, kept joining both for 0.5 s or until the
// target dies or leaves. Parameters: "offset" + facing angle, else "offset" (the start on the shooter);
// "animatepath" (an action file animating the bolt; else the sheet's lightning frames).
#include "engine/base/Types.h"
#include "game/effects/ShootsEffectSprite.h"
#include "ml/ParamCollection.h"

class Unit;

class ShootsEffectsLighting : public ShootsEffectSprite
{
public:
    TD_DECLARE_CREATE(ShootsEffectsLighting)
    bool init(Unit* shooter, Unit* target, const ParamCollection& params);

protected:
    bool lasts() const override;
    void follow() override;

private:
    bool initLook(const std::string& animationFile);

    IntrusivePtr<Unit> _shooter;
    IntrusivePtr<Unit> _target;
    engine::Point _start;
    engine::Point _end;
};
