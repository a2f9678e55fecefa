/*
 * Puts an ice block on a unit and swaps the unit's skins for as long as its move effect lasts. The
 * swap happens once the block is worn and is undone in onFinish.
 */
#include "game/effects/ShootsEffectsFreezing.h"

#include "game/unit/Unit.h"
#include "ml/Conversions.h"

namespace
{
const float kNoTime = 0.001f;
}

ShootsEffectsElectro::Worn& ShootsEffectsFreezing::worn()
{
    static Worn units;
    return units;
}

bool ShootsEffectsFreezing::init(Unit* target, const ParamCollection& params)
{
    if (!initWithImage("units::ice_block.png", "images/effects/ice_block.png"))
        return false;
    // Must be set before wear, whose call of follow reads it through depth.
    _above = strTo<int>(params.get("z", "2"));
    _hideUnit = strTo<bool>(params.get("hideunit", "yes"));
    setAnchorPoint(strTo<engine::Point>(params.get("center", "0.5x0")));
    setScale(target->extra().freezingScale);
    if (!wear(target, worn()))
        return false;
    // Only after wear has succeeded: until then there may be no target, and a second block would
    // remember the frozen look as the normal one.
    swapSkins(true);
    return true;
}

bool ShootsEffectsFreezing::elementLasts() const
{
    return getTarget()->getEffect().negative.moveTimeLeft > kNoTime;
}

engine::Point ShootsEffectsFreezing::place() const
{
    return getTarget()->extra().freezingPosition;
}

int ShootsEffectsFreezing::depth() const
{
    return getTarget()->getLocalZOrder() + _above;
}

void ShootsEffectsFreezing::onFinish()
{
    // The skins go back before the unit is released from the registry, so a following block finds
    // them in their normal state.
    swapSkins(false);
    ShootsEffectsElectro::onFinish();
}

void ShootsEffectsFreezing::swapSkins(bool frozen)
{
    engine::Node* skin = getTarget()->getChildByName("skin");
    engine::Node* freezingSkin = getTarget()->getChildByName("freezing_skin");
    if (frozen)
    {
        // Remembered so that thawing restores what was shown before; a skin that was already
        // hidden stays hidden.
        _skinWasVisible = skin && skin->isVisible();
        _freezingSkinWasVisible = freezingSkin && freezingSkin->isVisible();
    }
    if (skin && _hideUnit)
        skin->setVisible(frozen ? false : _skinWasVisible);
    if (freezingSkin)
        freezingSkin->setVisible(frozen ? true : _freezingSkinWasVisible);
}
