/*
 * Draws the chosen heroes as a row of small portraits and redraws it when the record reports a
 * change. refresh() rebuilds the row from nothing, so the node's children are the portraits and
 * nothing else should be added to it.
 */
#include "scenes/map/HeroesSquadNode.h"

#include "engine/sprite/Sprite.h"
#include "ml/Conversions.h"
#include "ml/ImageManager.h"
#include "support/UserData.h"

namespace
{
const float kPortraitScale = 0.4f;
}  // namespace

HeroesSquadNode::HeroesSquadNode() = default;

HeroesSquadNode::~HeroesSquadNode()
{
    // The observer captures this and must not outlive the node.
    UserData::shared().observerHeroes().remove(getID());
}

bool HeroesSquadNode::init()
{
    if (!engine::Node::init())
        return false;
    setName("squad");
    UserData::shared().observerHeroes().add(getID(), [this] { refresh(); });
    refresh();
    return true;
}

void HeroesSquadNode::refresh()
{
    removeAllChildren();
    const std::vector<unsigned> squad = UserData::shared().hero_getSelected();
    for (size_t i = 0; i < squad.size(); ++i)
    {
        // Hero numbers in the record start at 0 and picture names at 1: hero 0 uses
        // "meta::hero1.png".
        IntrusivePtr<engine::Sprite> portrait = ImageManager::sprite("meta::hero" + toStr(squad[i] + 1) + ".png");
        if (!portrait)
            continue;
        portrait->setScale(kPortraitScale);
        // The place follows the squad index, at 0, 40 and 80 for the first three, so a missing
        // picture leaves a gap instead of shifting the others.
        portrait->setPosition(engine::Vec2(kStep * static_cast<float>(i), 0.f));
        addChild(portrait.ptr());
    }
}
