/*
 * Carries the shared mechanics of the battle's pop-up menus. init loads the buttons and leaves the
 * menu hidden; setClickPoint stores a point of the map, and update converts it to the interface's
 * space again, so the menu stays over its place while the map moves. Money arrives through an
 * observer that passes each new amount to the derived menu's onChangeMoney. The remaining helpers
 * fill texts, costs and the description, and quietly skip nodes that are absent.
 */
#include "scenes/gamegs/BattleMenu.h"

#include <cmath>

#include "engine/director/Director.h"
#include "engine/label/Label.h"
#include "game/tower.h"
#include "ml/Conversions.h"
#include "ml/Language.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
#include "scenes/gamegs/GameInterface.h"
#include "scenes/gamegs/GameLayer.h"
#include "support/ScoreCounter.h"

namespace
{
const char* const kDirectory = "ini/gamescene";
}  // namespace

bool BattleMenu::init(GameLayer* layer, const std::string& file)
{
    if (!ScrollMenu::init() || !NodeExt::init())
        return false;
    _layer = layer;
    setContentSize(engine::Size(0, 0));
    setAnchorPoint(engine::Vec2(0, 0));
    NodeExt::load(kDirectory, file);
    setVisible(false);
    return true;
}

mlMenuItem* BattleMenu::item(const std::string& name) const
{
    return dynamic_cast<mlMenuItem*>(getItemByName(name));
}

void BattleMenu::setClickPoint(const engine::Point& point)
{
    _clickPoint = point;
    setPosition(anchorOnScreen(point));
}

void BattleMenu::update(float dt)
{
    setPosition(anchorOnScreen(_clickPoint));
}

// Removing first keeps a single subscription per menu when this is called twice with true. The
// subscription holds this, so it must be switched off before the menu is destroyed.
void BattleMenu::observeMoney(bool on)
{
    ScoreCounter::Observer& observer = ScoreCounter::shared().observer(kMoneyGear);
    observer.remove(getID());
    if (!on)
        return;
    observer.add(getID(), [this](int amount) { onChangeMoney(amount); });
    onChangeMoney(money());
}

int BattleMenu::money()
{
    return ScoreCounter::shared().getMoney(kMoneyGear);
}

engine::Point BattleMenu::anchorOnScreen(const engine::Point& mapPoint) const
{
    // Without a layer the point is returned unconverted.
    if (!_layer || !_layer->getObjectsNode())
        return mapPoint;
    const engine::Point world = _layer->getObjectsNode()->convertToWorldSpace(mapPoint);
    return getParent() ? getParent()->convertToNodeSpace(world) : world;
}

// With a height of 720, a box from -25 to 55 gives 10 - (-25) = 35, upwards, and one from 660 to
// 740 gives 720 - 10 - 740 = -30, downwards. A box that crosses both margins is judged by the
// bottom one.
float BattleMenu::edgeShift(const engine::Node* item, const engine::Point& menuPosition) const
{
    if (!item || !item->isVisible())
        return 0;
    const float height = engine::Director::getInstance()->getVisibleSize().height;
    const engine::Rect box = item->getBoundingBox();
    const float low = box.getMinY() + menuPosition.y, high = box.getMaxY() + menuPosition.y;
    if (low < kEdgeMargin)
        return kEdgeMargin - low;
    if (high > height - kEdgeMargin)
        return height - kEdgeMargin - high;
    return 0;
}

void BattleMenu::placeDescription()
{
    engine::Node* desc = getChildByName("desc");
    if (!desc)
        return;
    // The absolute value lets this run repeatedly: an offset of 80 becomes -80 on the right half
    // and 80 again on the left.
    const float x = std::fabs(desc->getPositionX());
    const bool right = getPositionX() > engine::Director::getInstance()->getVisibleSize().width / 2;
    desc->setPositionX(right ? -x : x);
    desc->setAnchorPoint(engine::Vec2(right ? 1.f : 0.f, 0.5f));
}

void BattleMenu::describeTower(const std::string& name, unsigned level, unsigned textLevel)
{
    engine::Node* desc = getChildByName("desc");
    if (!desc)
        return;
    const mlTowersInfo& towers = mlTowersInfo::shared();
    setText(desc, "name", Language::shared().string(name + "_name"));
    setText(desc, "text", Language::shared().string(towers.get_desc(name, textLevel)));
    setText(desc, "dmg", toStr(towers.get_dmg(name, level)));
    setText(desc, "rng", toStr(towers.get_rng(name, level)));
    setText(desc, "spd", toStr(towers.get_spd(name, level)));
}

void BattleMenu::setText(engine::Node* node, const std::string& path, const std::string& text)
{
    if (auto* label = dynamic_cast<engine::Label*>(node ? getNodeByPath(node, path) : nullptr))
        label->setString(text);
}

void BattleMenu::setCost(engine::Node* button, int cost)
{
    setText(button, "cost", toStr(cost));
}

bool BattleMenu::showItem(engine::Node* item, bool on)
{
    if (item)
        item->setVisible(on);
    return item != nullptr;
}
