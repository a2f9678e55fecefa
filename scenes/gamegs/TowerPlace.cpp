/*
 * Turns a place definition into a sprite whose look follows two flags, active and opponent.
 * changeView is the one spot that picks the pictures, so a change of either flag has to be
 * followed by a call to it, as init and setActive do.
 */
#include "scenes/gamegs/TowerPlace.h"

#include <string>
#include <vector>

#include "engine/action/RepeatActions.h"
#include "engine/base/Assert.h"
#include "engine/render/GLProgram.h"
#include "engine/texture/Texture2D.h"
#include "engine/sprite/Animate.h"
#include "engine/sprite/Animation.h"
#include "game/EllipseRange.h"
#include "ml/Animation.h"
#include "ml/Config.h"
#include "ml/ImageManager.h"
#include "ml/Random.h"

namespace
{
const int kPulseFrames = 15;
}  // namespace

TowerPlace::TowerPlace() = default;

TowerPlace::~TowerPlace() = default;

bool TowerPlace::init(const TowerPlaseDef& definition)
{
    if (!engine::Sprite::init())
        return false;
    _active = definition.active;
    _opponent = definition.opponent;
    changeView();
    setPosition(definition.position);
    return true;
}

bool TowerPlace::checkClick(const engine::Point& point, float& distance) const
{
    // The distance is set even when the result is false. The ellipse decides the hit, while the
    // straight distance lets a caller compare several places that were hit.
    distance = point.distance(getPosition());
    return checkRadiusByEllipse(point, getPosition(), kClickRadius);
}

void TowerPlace::setActive(bool active)
{
    TD_ASSERT(_active == false);
    _active = active;
    changeView();
}

void TowerPlace::changeView()
{
    // The endless animation of an active place would otherwise go on replacing the frame chosen
    // below.
    stopAllActions();
    const std::string folder = Config::shared().get("resourceGameSceneFolder");
    if (!_active)
    {
        // For an opponent's place this is the last picture of its pulse, 10000 + 15, held still.
        const std::string image = folder + (_opponent ? "opponent_slot/10015.png" : "unactive_slot.png");
        if (ImageManager::exists(image))
            setSpriteFrame(ImageManager::sprite(image)->getSpriteFrame());
        return;
    }
    std::vector<std::string> frames;
    for (int i = 1; i <= kPulseFrames; ++i)
        frames.push_back(_opponent ? folder + "opponent_slot/" + std::to_string(10000 + i) + ".png"
                                   : folder + "active_slot/active_slot_" + paddedIndex(i, 2) + ".png");
    // The random share varies the timing between places: a random value between -1 and 1 gives 0.4
    // to 0.6.
    engine::Animation* animation = createAnimation(frames, 0.5f + 0.1f * rand_minus1_1());
    TD_ASSERT(animation != nullptr);
    // Without the first picture the sprite stays as it was and no animation is started.
    if (!ImageManager::exists(frames.front()))
        return;
    setSpriteFrame(ImageManager::sprite(frames.front())->getSpriteFrame());
    runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
}
