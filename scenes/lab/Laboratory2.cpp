/*
 * Builds the card laboratory from its layer description and keeps its cards in step with the
 * player record. Opening it fills the scroll menu from the tower catalogue; a touched card pushes
 * a pop-up, whose upgrade request comes back through upgradeTower() to the rules in TowerUpgrade.
 * Cards are not refreshed by the code that pays: observers of tower levels and of gold do it, so
 * changes made elsewhere show as well. Both observers are registered under this layer's ID and
 * must be removed under the same ID.
 */
#include "scenes/lab/Laboratory2.h"

#include <list>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "game/tower.h"
#include "ml/Conversions.h"
#include "ml/Resources.h"
#include "ml/ScrollMenu.h"
#include "ml/loadxml/xmlLoader.h"
#include "scenes/lab/LaboratoryTowerItem.h"
#include "scenes/lab/TowerDescriptionLayer.h"
#include "scenes/lab/TowerUpgrade.h"
#include "scenes/tutorial/TutorialManager.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

namespace
{
const char* const kDescription = "ini/laboratory2/layer.xml";
const char* const kCards = "ini/laboratory2/items/";
}  // namespace

Laboratory2::Laboratory2() = default;

Laboratory2::~Laboratory2()
{
    // Both observers hold lambdas that capture this, so they must go before the layer does.
    UserData::shared().observerTowerLevel().remove(getID());
    ScoreCounter::shared().observer(kMoneyGold).remove(getID());
}

bool Laboratory2::init()
{
    if (!MetaLayer::init())
        return false;
    // The card type has to be in the factory before buildItems() loads the card descriptions.
    LaboratoryTowerItem::bookType();
    setSounds(kSoundShopShow, kSoundShopHide);
    load(kDescription);
    // buildItems() uses the scroll without testing it, so a description lacking it has to stop
    // here.
    TD_ASSERT(getScroll() && "scroll");
    buildItems();
    UserData::shared().observerTowerLevel().add(getID(), [this](const std::string& tower) { onTowerLevel(tower); });
    // What the player can pay for changes with the gold.
    ScoreCounter::shared().observer(kMoneyGold).add(getID(), [this](int) { fetchCards(); });
    setDisapparanceOnBackButton();
    return true;
}

void Laboratory2::appearance()
{
    MetaLayer::appearance();
    TutorialManager::shared().dispatch("map_openlab");
}

ScrollMenu* Laboratory2::getScroll()
{
    return dynamic_cast<ScrollMenu*>(getChildByPath(getParamCollection().get("pathto_scroll", "window/scroll")));
}

LaboratoryTowerItem* Laboratory2::getCard(const std::string& tower)
{
    // Null when the scroll is missing, no item has that name, or the item is not a tower card.
    ScrollMenu* scroll = getScroll();
    return scroll ? dynamic_cast<LaboratoryTowerItem*>(scroll->getItemByName(tower)) : nullptr;
}

void Laboratory2::buildItems()
{
    ScrollMenu* scroll = getScroll();
    std::list<std::string> towers;
    mlTowersInfo::shared().fetch(towers);
    for (const std::string& tower : towers)
    {
        IntrusivePtr<LaboratoryTowerItem> card;
        {
            // The macros exist only inside this block, so one tower's name and level cannot leak
            // into the next card's description.
            xmlLoader::macros::Temporal macros{{"towername", tower},
                                               {"towerlevel", toStr(TowerUpgrade::level(tower))}};
            card = xmlLoader::load_node<LaboratoryTowerItem>(kCards + tower + ".xml");
        }
        TD_ASSERT(card && "item");
        // The name must be set before fetch(), which looks the tower up by it; getCard() finds the
        // card by it too.
        card->setName(tower);
        // The tower is captured by value because the callback outlives this loop.
        card->setCallback([this, tower](engine::Ref*) { showDescription(tower); });
        card->fetch();
        scroll->addItem(card.ptr());
    }
    scroll->align(scroll->getAlignedColums());
}

void Laboratory2::showDescription(const std::string& tower)
{
    // The card laboratory has no other way to raise a tower: its pop-up opens whatever "lab_usepopup" says.
    IntrusivePtr<TowerDescriptionLayer> popup = TowerDescriptionLayer::create(
        tower, [this](const std::string& t) { return upgradeTower(t); }, TowerDescriptionLayer::kDescription);
    // The tutorial hears of the pop-up only if it was really pushed.
    if (pushOnRunningScene(popup.ptr()))
        TutorialManager::shared().dispatch("lab_clickupgrade");
}

bool Laboratory2::upgradeTower(const std::string& tower)
{
    const TowerUpgrade::Result result = TowerUpgrade::upgrade(tower, "laboratory:" + tower);
    // When a tutorial answers the lack of gold, the laboratory closes to make way for it;
    // otherwise it stays open.
    if (result == TowerUpgrade::Result::noGold && TutorialManager::shared().dispatch("lab_haventgold"))
        disappearance();
    return result == TowerUpgrade::Result::done;
}

void Laboratory2::fetchCards()
{
    // Every card is refetched, since a changed gold total can alter the upgrade badge of several
    // towers at once.
    ScrollMenu* scroll = getScroll();
    for (size_t i = 0; scroll && i < scroll->getItemsCount(); ++i)
        if (auto* card = dynamic_cast<LaboratoryTowerItem*>(scroll->getItem(i)))
            card->fetch();
}

// The record tells of every new level, also of awards won meanwhile.
void Laboratory2::onTowerLevel(const std::string& tower)
{
    ScrollMenu* scroll = getScroll();
    for (size_t i = 0; scroll && i < scroll->getItemsCount(); ++i)
        if (auto* card = dynamic_cast<LaboratoryTowerItem*>(scroll->getItem(i)))
            card->onTowerUpgraded(tower);
}
