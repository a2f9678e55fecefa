/*
 * Fills a scroll menu with one card per catalogue entry and keeps the cards in step with the
 * player's gold. Opening loads the layout, reads the catalogue into the item map, builds the cards
 * from the map and then refreshes them, in that order. The map is the source for prices and record
 * numbers, so refreshing and buying look items up there by name. A purchase adds to the player
 * record, refreshes the cards and starts the flying picture; a change of gold from elsewhere
 * reaches the cards through an observer.
 */
#include "scenes/itemshop/ItemShop.h"

#include <algorithm>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "game/mlUnitInfo.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Conversions.h"
#include "ml/MenuItem.h"
#include "ml/Resources.h"
#include "ml/ScrollMenu.h"
#include "ml/Text.h"
#include "ml/loadxml/XmlDocument.h"
#include "ml/loadxml/xmlLoader.h"
#include "platform/PlatformServices.h"
#include "scenes/meta/CurrencyBar.h"
#include "scenes/tutorial/TutorialManager.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "support/Wallet.h"

namespace
{
const char* const kDescription = "ini/itemshop/itemshop.xml";
const char* const kItem = "ini/itemshop/item.xml";
const char* const kFly = "ini/itemshop/itemfly.xml";
const char* const kCatalogue = "ini/bonusitems.xml";
const char* const kList = "window/list";
const int kFlyZOrder = 1000;
// Where the picture flies: the gold of the currency bar, from the top left corner.
const engine::Vec2 kFlyTarget(40, 30);
}  // namespace

ItemShop::ItemShop() = default;

ItemShop::~ItemShop()
{
    // The observer's lambda holds a bare pointer to this layer, so it has to go before the layer
    // does. Otherwise the next change of gold would call into a destroyed object.
    ScoreCounter::shared().observer(kMoneyGold).remove(getID());
}

bool ItemShop::init()
{
    if (!MetaLayer::init())
        return false;
    setSounds(kSoundShopShow, kSoundShopHide);
    load(kDescription);
    ScrollMenu* list = getList();
    TD_ASSERT(list && "scroll");
    loadDefaultValues();
    // The map is ordered by name, so the items are copied out with the number first to sort by it.
    std::vector<std::pair<int, std::string>> byNumber;
    for (const auto& [name, item] : _items)
        byNumber.emplace_back(item.index, name);
    // Reverse iterators make the order descending: the numbers 1, 3 and 2 give cards in the order
    // 3, 2, 1. Equal numbers fall back to the name, also descending.
    std::sort(byNumber.rbegin(), byNumber.rend());
    for (const auto& [index, name] : byNumber)
        buildItem(name);
    list->align(list->getAlignedColums());
    list->setScrollEnabled(true);
    list->setMouseScrollEnabled(strToBool(getParamCollection().get("mousescrollenabled", "no")));
    list->setMouseScrollSpeed(strToFloat(getParamCollection().get("mousescrollspeed", "50")));
    // The refresh finds cards by name in the list, so it can only follow their building.
    refreshItems();
    // The amount passed in is ignored because each refresh reads the current gold itself.
    ScoreCounter::shared().observer(kMoneyGold).add(getID(), [this](int) { refreshItems(); });
    setDisapparanceOnBackButton();
    return true;
}

NodeExt::Callback ItemShop::get_callback_by_description(const std::string& description)
{
    if (description == "close")
        return [this](engine::Ref* sender) { cb_close(sender); };
    return LayerExt::get_callback_by_description(description);
}

// When the catalogue cannot be loaded the map stays empty, and the shop opens without cards.
void ItemShop::loadDefaultValues()
{
    pugi::xml_document doc;
    if (!xmlLoader::loadDocument(doc, kCatalogue))
        return;
    for (pugi::xml_node element : xmlLoader::rootElement(doc).children())
    {
        if (element.type() != pugi::node_element)
            continue;
        BonusItem item;
        item.index = element.attribute("default").as_int(0);
        item.cost = element.attribute("cost").as_int(0);
        // A missing number reads as 0 and drops the item, since 0 is also what getIndex returns
        // for an unknown name. A missing price reads as 0 too, but is accepted: the item is free.
        if (item.index < 1 || item.cost < 0)
        {
            engine::log("%s: item [%s] has the number %d and the price %d; it is not sold", kCatalogue,
                        element.name(), item.index, item.cost);
            continue;
        }
        // When two entries share a name, the later one replaces the earlier.
        _items[element.name()] = item;
    }
}

ScrollMenu* ItemShop::getList()
{
    return dynamic_cast<ScrollMenu*>(getChildByPath(kList));
}

mlMenuItem* ItemShop::getItem(const std::string& name)
{
    ScrollMenu* list = getList();
    return list ? dynamic_cast<mlMenuItem*>(list->getItemByName(name)) : nullptr;
}

int ItemShop::getCost(const std::string& name) const
{
    auto found = _items.find(name);
    return found == _items.end() ? 0 : found->second.cost;
}

int ItemShop::getIndex(const std::string& name) const
{
    auto found = _items.find(name);
    return found == _items.end() ? 0 : found->second.index;
}

void ItemShop::buildItem(const std::string& name)
{
    // The description takes the name, the text and the picture from the macro.
    IntrusivePtr<mlMenuItem> item = loadItem(kItem, "item", name);
    // The name is captured by copy: the reference points into a local vector of init, which is
    // gone by the time of a tap.
    if (auto* buy = dynamic_cast<mlMenuItem*>(item->getChildByPath("conteiner/main/menu/buy")))
        buy->setCallback([this, name](engine::Ref* sender) { cb_buy(sender, name); });
    if (auto* info = dynamic_cast<mlMenuItem*>(item->getChildByPath("conteiner/main/menu_info/info")))
        info->setCallback([this, name](engine::Ref* sender) { cb_info(sender, name); });
    getList()->addItem(item.ptr());
}

void ItemShop::refreshItems()
{
    for (const auto& [name, bonus] : _items)
        if (mlMenuItem* item = getItem(name))
            refreshItem(*item, name);
}

void ItemShop::refreshItem(mlMenuItem& item, const std::string& name)
{
    setPrice(item.getChildByPath("conteiner/main/menu/buy"), getCost(name));
    // Gold equal to the price is enough: at a price of 50, a player with 50 can buy and one with
    // 49 cannot.
    const bool affordable = getCost(name) <= ScoreCounter::shared().getMoney(kMoneyGold);
    const bool usable = isUsable(name);
    if (auto* buy = dynamic_cast<mlMenuItem*>(item.getChildByPath("conteiner/main/menu/buy")))
        buy->setEnabled(affordable && usable);
    // The note about gold is kept for items that could otherwise be bought; an unusable item only
    // has its button disabled.
    if (engine::Node* poor = item.getChildByPath("conteiner/main/poor"))
        poor->setVisible(usable && !affordable);
    if (auto* owned = dynamic_cast<Text*>(item.getChildByPath("conteiner/main/count")))
        owned->setString("#itemshop_owned# " + toStr(UserData::shared().bonusitem_count(getIndex(name))));
}

bool ItemShop::isUsable(const std::string& name)
{
    return mlUnitInfo::shared().isUnitExist(name);
}

void ItemShop::cb_buy(engine::Ref*, const std::string& name)
{
    if (!isUsable(name))
    {
        say("itemshop_not_in_battle");
        TutorialManager::shared().dispatch("itemshop_buy");
        return;
    }
    const int index = getIndex(name);
    // The test of the number comes first and stops an unknown name before payment: its price would
    // be 0, so it would pass as a free purchase.
    const bool bought = index > 0 && purchase(kMoneyGold, getCost(name), "itemshop." + name,
                                              [index] { UserData::shared().bonusitem_add(index, 1); });
    if (bought)
    {
        // Refreshed here as well as by the observer, because the owned count changes even when a
        // free item leaves the gold as it was.
        refreshItems();
        AudioEngine::shared().playEffect(kSoundShopPurchase, false, 0.f);
        runFly(name);
        platform::PlatformServices::shared().logEvent("BonusitemPurchase", {{"item", name}});
    }
    else
        say("not_enough_gold");
    TutorialManager::shared().dispatch("itemshop_buy");
}

void ItemShop::cb_info(engine::Ref*, const std::string& name)
{
    if (mlMenuItem* item = getItem(name))
        if (engine::Node* info = item->getChildByPath("conteiner/info"))
            info->setVisible(!info->isVisible());
}

// From the item's picture to the gold of the currency bar.
void ItemShop::runFly(const std::string& name)
{
    mlMenuItem* item = getItem(name);
    engine::Scene* scene = getScene();
    engine::Node* icon = item ? item->getChildByPath("conteiner/main/icon") : nullptr;
    if (!scene || !icon)
        return;
    // The icon's position is relative to its parent, so the parent does the conversion; the icon
    // itself would apply its own offset on top.
    const engine::Vec2 from = icon->getParent()->convertToWorldSpace(icon->getPosition());
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    IntrusivePtr<engine::Node> fly;
    {
        // The macros exist only inside these braces, so the node has to be loaded before the
        // closing one.
        xmlLoader::macros::Temporal macros{{"item", name},
                                           {"centerx", toStr(from.x)},
                                           {"centery", toStr(from.y)},
                                           {"right", toStr(design.width)},
                                           {"position", toStr(from.x) + "x" + toStr(from.y)},
                                           {"target_x", toStr(kFlyTarget.x)},
                                           {"target_y", toStr(design.height - kFlyTarget.y)}};
        fly = xmlLoader::load_node(kFly);
    }
    // Attached to the scene rather than to the shop, so closing the shop does not take the flying
    // picture away.
    if (fly)
        scene->addChild(fly.ptr(), kFlyZOrder);
}

void ItemShop::fadeenter()
{
    MetaLayer::appearance();
}

void ItemShop::fadeexit()
{
    MetaLayer::disappearance();
}

void ItemShop::cb_close(engine::Ref*)
{
    fadeexit();
}
