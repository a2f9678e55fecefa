/*
 * Keeps one sprite in a function-local static and moves it from parent to parent, so showing it in
 * one node takes it out of the node that had it before. Whether the circle counts as shown is read
 * from its parent alone; there is no separate flag to keep in step.
 */
#include "scenes/gamegs/RangeCircle.h"

#include "engine/node/Node.h"
#include "engine/sprite/Sprite.h"
#include "ml/Config.h"
#include "ml/ImageManager.h"
#include "ml/IntrusivePtr.h"

namespace
{
const int kCircleZ = 99999;

// Made anew whenever it is shown again, so that no texture of an ended director is kept.
IntrusivePtr<engine::Sprite>& circle()
{
    static IntrusivePtr<engine::Sprite> sprite;
    return sprite;
}
}  // namespace

void showRadius(engine::Node* node, const engine::Point& point, float radius)
{
    if (!node)
        return;
    IntrusivePtr<engine::Sprite>& sprite = circle();
    if (!sprite || !sprite->getParent())
    {
        const std::string image = Config::shared().get("resourceGameSceneFolder") + "circle.png";
        sprite = ImageManager::exists(image) ? ImageManager::sprite(image) : IntrusivePtr<engine::Sprite>(engine::Sprite::create());
    }
    const engine::Size size = sprite->getContentSize();
    const float isometric = Config::shared().get<float>("isometricValue");
    // Half the width is stretched to the radius, half the height to the radius divided by
    // isometricValue: a 200 by 200 picture with radius 100 and a value of 2 gets the scales 1 and
    // 0.5. A sprite without a size keeps its scale, as the division would be by zero.
    if (size.width > 0 && size.height > 0)
        sprite->setScale(radius / (size.width / 2),
                         radius / (size.height / 2) / (isometric > 0 ? isometric : 1.f));
    sprite->setPosition(point);
    if (sprite->getParent() != node)
    {
        IntrusivePtr<engine::Sprite> keep = sprite;
        sprite->removeFromParent();
        node->addChild(sprite, kCircleZ);
    }
}

void hideRadius(engine::Node* node)
{
    IntrusivePtr<engine::Sprite>& sprite = circle();
    // A node that is no longer the parent changes nothing, so a late hide cannot take away a
    // circle already moved elsewhere.
    if (sprite && node && sprite->getParent() == node)
    {
        sprite->removeFromParent();
        sprite.reset();
    }
}

bool radiusTowerIsHidden()
{
    return !circle() || !circle()->getParent();
}

const engine::Node* radiusCircle()
{
    return radiusTowerIsHidden() ? nullptr : circle().ptr();
}
