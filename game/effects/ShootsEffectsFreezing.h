#pragma once
// An ice block over a frozen unit while it is slowed; the unit's "skin" hides and its "freezing_skin"
// shows meanwhile.
#include <string>

#include "game/effects/ShootsEffectsElectro.h"
#include "ml/ParamCollection.h"

class ShootsEffectsFreezing : public ShootsEffectsElectro
{
public:
    // Null when the unit wears a block already or is not slowed. Parameters: "z" (2, above the unit),
    // "hideunit" (yes), "center" (the anchor, 0.5x0).
    TD_DECLARE_CREATE(ShootsEffectsFreezing)
    bool init(Unit* target, const ParamCollection& params);
    static Worn& worn();

protected:
    bool elementLasts() const override;
    engine::Point place() const override;
    int depth() const override;
    void onFinish() override;

private:
    void swapSkins(bool frozen);

    int _above = 2;
    bool _hideUnit = true;
    bool _skinWasVisible = true;
    bool _freezingSkinWasVisible = false;
};
