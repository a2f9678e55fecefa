/*
 * Turns a tower's state into what its card shows. fetch() reads the level, the purchase and the
 * gold afresh and derives every badge, text and picture from them, so nothing is cached on the
 * card and calling it again is harmless. The card's name is the key for all these lookups and must
 * be set first. Parts are found through paths in the parameters, and a card may leave parts out.
 */
#include "scenes/lab/LaboratoryTowerItem.h"

#include "engine/sprite/Sprite.h"
#include "game/tower.h"
#include "ml/Conversions.h"
#include "ml/ImageManager.h"
#include "ml/ObjectFactory.h"
#include "ml/Text.h"
#include "scenes/lab/TowerUpgrade.h"
#include "support/LaboratoryLevel.h"
#include "support/ScoreCounter.h"

LaboratoryTowerItem::LaboratoryTowerItem() = default;

LaboratoryTowerItem::~LaboratoryTowerItem() = default;

void LaboratoryTowerItem::bookType()
{
    // Each opening of the laboratory calls this, so the type is booked only the first time.
    if (!Factory::shared().isBooked("laboratorytoweritem"))
        Factory::shared().book<LaboratoryTowerItem>("laboratorytoweritem");
}

bool LaboratoryTowerItem::init()
{
    // Starts with empty images and no callback; the description and the laboratory supply them
    // later.
    return initWithNormalImage("", "", "", "", "", nullptr);
}

void LaboratoryTowerItem::showPart(const char* parameter, bool visible)
{
    // An empty or unresolved path is skipped, which lets a card description omit a badge.
    const std::string path = getParamCollection().get(parameter);
    if (engine::Node* node = path.empty() ? nullptr : getChildByPath(path))
        node->setVisible(visible);
}

void LaboratoryTowerItem::fetch()
{
    const std::string& tower = getName();
    const int level = TowerUpgrade::level(tower);
    const bool bought = TowerUpgrade::isBought(tower);
    const bool affordable = ScoreCounter::shared().getMoney(kMoneyGold) >= TowerUpgrade::nextPrice(tower);
    // With gold 250 and a next price of 200, a bought tower at level 2 shows this badge; at level
    // 0 or at the last level it stays hidden whatever the gold.
    showPart("pathto_iconupgrade", bought && level >= 1 && level < kMaxLaboratoryLevel && affordable);
    showPart("pathto_iconbuy", level == 0);
    showPart("pathto_iconprice", level >= 1 && !bought);
    ParamCollection& params = getParamCollection();
    if (auto* text = dynamic_cast<Text*>(getChildByPath(params.get("pathto_level"))))
        text->setString(toStr(level));
    if (auto* price = dynamic_cast<Text*>(getChildByPath(params.get("pathto_iconprice") + "/cost")))
        price->setString(toStr(mlTowersInfo::shared().get_coin_price(tower)));
    auto* icon = dynamic_cast<engine::Sprite*>(getChildByPath(params.get("pathto_icon")));
    // A locked tower has level 0 but no picture of its own, so it uses "levelimage1". If the frame
    // is not found, the present picture stays.
    engine::SpriteFrame* frame =
        ImageManager::shared().spriteFrame(params.get("levelimage" + toStr(std::max(level, 1))));
    if (icon && frame)
        icon->setSpriteFrame(frame);
}

void LaboratoryTowerItem::onTowerUpgraded(const std::string& tower)
{
    if (tower == getName())
        fetch();
}
