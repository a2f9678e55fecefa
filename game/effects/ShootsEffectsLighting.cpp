/*
 * Stretches a sprite between two units that may both move. init() fixes an offset on each unit
 * once, and follow() adds these to the units' current positions to place, scale and turn the
 * sprite, while lasts() can end it early. Both units are held by counting pointers, so their
 * positions can still be read after they leave the board.
 */
#include "game/effects/ShootsEffectsLighting.h"

#include <cmath>

#include "engine/action/Action.h"
#include "game/unit/Unit.h"
#include "ml/Conversions.h"
#include "ml/loadxml/xmlLoaderActions.h"

namespace
{
const float kDuration = 0.5f;
const float kFrames = 0.1f;
const int kZOrder = 9999;
}  // namespace

bool ShootsEffectsLighting::init(Unit* shooter, Unit* target, const ParamCollection& params)
{
    if (!initLook(params.get("animatepath")))
        return false;
    _shooter = shooter;
    _target = target;
    // The angle is cut to a whole number: 45.7 looks up "offset45" and falls back to "offset".
    const std::string byAngle = "offset" + toStr(static_cast<int>(shooter->getMover().getCurrentAngle()));
    _start = strTo<engine::Point>(params.get(byAngle, params.get("offset")));
    _end = strTo<engine::Point>(target->getParamCollection().get("head"));
    const std::string spreadText = target->getParamCollection().get("random_bullet");
    if (!spreadText.empty())
    {
        const engine::Point spread = strTo<engine::Point>(spreadText);
        // A spread of 20x10 moves the end by up to 10 sideways and 5 up or down. It is drawn once,
        // so the bolt keeps its end point on the target.
        _end.x += randomMinus1To1() * spread.x / 2;
        _end.y += randomMinus1To1() * spread.y / 2;
    }
    setAnchorPoint(engine::Vec2(0, 0.5f));
    setLocalZOrder(kZOrder);
    setLifetime(kDuration);
    follow();
    return true;
}

bool ShootsEffectsLighting::initLook(const std::string& animationFile)
{
    if (animationFile.empty())
        return initWithFrames(frames("lighting::lighting", 6), kFrames, true);
    IntrusivePtr<engine::Action> animation = xmlLoader::load_action_from_file(animationFile);
    if (!animation || !Sprite::init())
        return false;
    playOwn(animation);
    return true;
}

bool ShootsEffectsLighting::lasts() const
{
    return _target->getParent() && _target->getCurrentHealth() > 0;
}

void ShootsEffectsLighting::follow()
{
    const engine::Point from = _shooter->getPosition() + _start;
    const engine::Point along = _target->getPosition() + _end - from;
    setPosition(from);
    // The anchor is the middle of the left edge, so scaling by distance over width puts the right
    // edge on the target: 300 apart at a width of 150 gives 2. The floor of 1 avoids a division by
    // 0 when the sprite has no width.
    setScaleX(along.length() / std::max(getContentSize().width, 1.f));
    setRotation(-std::atan2(along.y, along.x) * 180.f / 3.14159265f);
}
