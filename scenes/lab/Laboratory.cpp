/*
 * Shows the towers as cards and redraws them from current data after each action, so no card keeps
 * a level or price of its own. A tap goes to a callback, which asks TowerUpgrade or the tower
 * catalogue for the change and then refreshes one card or all of them. The layer itself holds only
 * view state: the mode, the selected tower and which cards show a confirmation or an info box. An
 * upgrade takes two steps: the first opens the confirmation and previews the next level, the
 * second pays. Cards are found by tower name, so they must be in the list before a refresh.
 */
#include "scenes/lab/Laboratory.h"

#include <list>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"
#include "game/tower.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/ImageManager.h"
#include "ml/MenuItem.h"
#include "ml/Resources.h"
#include "ml/ScrollMenu.h"
#include "ml/Text.h"
#include "ml/loadxml/xmlLoader.h"
#include "scenes/lab/TowerDescriptionLayer.h"
#include "scenes/lab/TowerUpgrade.h"
#include "scenes/tutorial/TutorialManager.h"
#include "support/LaboratoryLevel.h"
#include "support/ScoreCounter.h"
#include "support/Wallet.h"

namespace
{
const char* const kDescription = "ini/laboratory/lab.xml";
const char* const kItem = "ini/laboratory/item.xml";
const char* const kContainer = "window/container";
const char* const kPlayableCount = "window/menu_select/playable_count_text";

bool startsWith(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix simply compares unequal, so "mode" does not match "mode_".
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string levelCaption(int level, bool preview)
{
    std::string text = "#laboratory_tower_level# " + toStr(level);
    // At the maximum level there is nothing to preview, so the caption keeps the single number.
    if (preview && level < kMaxLaboratoryLevel)
        text += " > " + toStr(nextLaboratoryLevel(level));
    return text;
}
}  // namespace

Laboratory::Laboratory() = default;

Laboratory::~Laboratory() = default;

bool Laboratory::init()
{
    if (!MetaLayer::init())
        return false;
    setSounds(kSoundShopShow, kSoundShopHide);
    load(kDescription);
    _imagesPath = getParamCollection().get("laboratory_images_path", "images/laboratory/");
    // Later methods, refreshAll among them, use the container without testing it, so the layout
    // must provide it.
    TD_ASSERT(getContainer() && "scroll");
    std::list<std::string> towers;
    mlTowersInfo::shared().fetch(towers);
    for (const std::string& tower : towers)
        buildItem(tower);
    getContainer()->align(getContainer()->getAlignedColums());
    refreshAll();
    setDisapparanceOnBackButton();
    return true;
}

NodeExt::Callback Laboratory::get_callback_by_description(const std::string& description)
{
    static const std::string kMode = "mode_";
    if (description == "close")
        return [this](engine::Ref*) { cb_close(); };
    if (startsWith(description, kMode))
    {
        // What follows the prefix becomes the mode: "mode_select" gives "select", the word
        // refreshMenus compares with.
        const std::string mode = description.substr(kMode.size());
        return [this, mode](engine::Ref*) { cb_mode(mode); };
    }
    return LayerExt::get_callback_by_description(description);
}

void Laboratory::appearance()
{
    fadeenter();
    // Only this path tells the tutorials; calling fadeenter directly opens the layer without the
    // event.
    TutorialManager::shared().dispatch("map_openlab");
}

ScrollMenu* Laboratory::getContainer()
{
    return dynamic_cast<ScrollMenu*>(getChildByPath(kContainer));
}

mlMenuItem* Laboratory::getItem(const std::string& tower)
{
    ScrollMenu* container = getContainer();
    return container ? dynamic_cast<mlMenuItem*>(container->getItemByName(tower)) : nullptr;
}

// Finds a node inside a tower's card. The result is null when the card or the node is missing, and
// callers then skip that piece, so a layout may leave parts out.
engine::Node* Laboratory::part(const std::string& tower, const std::string& path)
{
    mlMenuItem* item = getItem(tower);
    return item ? item->getChildByPath("conteiner/" + path) : nullptr;
}

bool Laboratory::isConfirmShown(const std::string& tower) const
{
    // A lookup without insertion: a tower that was never asked about counts as not shown.
    auto found = _confirmShown.find(tower);
    return found != _confirmShown.end() && found->second;
}

void Laboratory::buildItem(const std::string& tower)
{
    IntrusivePtr<mlMenuItem> item = loadItem(kItem, "tower_name", tower);
    // Lets the dimming of unselected cards reach the pictures and texts inside them.
    item->setCascadeOpacityEnabled(true);
    if (auto* icon = dynamic_cast<engine::Sprite*>(item->getChildByPath("conteiner/main/icon2")))
    {
        const std::string image = _imagesPath + "icon_" + tower + ".png";
        if (engine::Sprite* picture = ImageManager::sprite(image).ptr())
            icon->setSpriteFrame(picture->getSpriteFrame());
    }
    if (auto* desc = dynamic_cast<Text*>(item->getChildByPath("conteiner/info/desc")))
        desc->setString(mlTowersInfo::shared().get_desc(tower, 1));
    wireItem(*item, tower);
    getContainer()->addItem(item.ptr());
}

void Laboratory::wireItem(mlMenuItem& item, const std::string& tower)
{
    struct Wire
    {
        const char* path;
        void (Laboratory::*callback)(const std::string&);
    };
    // Pairs each button's path with the method it calls. A button absent from the card's layout is
    // skipped.
    const Wire wires[] = {
        {"conteiner/main/menu/buy", &Laboratory::cb_upgrade},
        {"conteiner/menu_confirm/confirm", &Laboratory::cb_confirm},
        {"conteiner/menu_confirm/cancel", &Laboratory::cb_cancel},
        {"conteiner/menu_info/info", &Laboratory::cb_info},
        {"conteiner/menu_info/info_no_money", &Laboratory::cb_info},
        {"conteiner/menu_purchase/purchase", &Laboratory::cb_purchase},
    };
    for (const Wire& wire : wires)
        if (auto* button = dynamic_cast<mlMenuItem*>(item.getChildByPath(wire.path)))
            button->setCallback([this, tower, callback = wire.callback](engine::Ref*) { (this->*callback)(tower); });
    // These two need an extra on/off value, so they do not fit the table's method signature.
    if (auto* on = dynamic_cast<mlMenuItem*>(item.getChildByPath("conteiner/menu_playable/turn_on")))
        on->setCallback([this, tower](engine::Ref*) { cb_playable(tower, true); });
    if (auto* off = dynamic_cast<mlMenuItem*>(item.getChildByPath("conteiner/menu_playable/turn_off")))
        off->setCallback([this, tower](engine::Ref*) { cb_playable(tower, false); });
}

void Laboratory::refreshAll()
{
    ScrollMenu* container = getContainer();
    for (size_t i = 0; i < container->getItemsCount(); ++i)
        refreshItem(container->getItem(i)->getName());
    refreshPlayableCount();
}

void Laboratory::refreshItem(const std::string& tower)
{
    mlMenuItem* item = getItem(tower);
    if (!item)
        return;
    // Read once and passed on, so that the marks, the bars and the caption agree on whether a
    // preview is shown.
    const bool confirm = isConfirmShown(tower);
    setIndicator(tower, confirm);
    setCost(tower);
    setParam(tower, confirm);
    setIcon(tower, confirm);
    setPlayable(tower);
    refreshMenus(*item, tower);
}

// Decides which groups of a card are visible. In the upgrade mode an unlocked tower that is not
// bought offers the purchase; a bought one below the maximum offers the upgrade button, which
// gives way to the confirmation once that is open. In the select mode these groups are hidden and
// a bought, unlocked tower offers the on/off buttons instead.
void Laboratory::refreshMenus(mlMenuItem& item, const std::string& tower)
{
    const bool select = _mode == "select";
    const bool locked = TowerUpgrade::isLocked(tower);
    const bool bought = TowerUpgrade::isBought(tower);
    const bool maximum = TowerUpgrade::isMaximum(tower);
    const bool confirm = isConfirmShown(tower);
    const bool poor = ScoreCounter::shared().getMoney(kMoneyGold) < TowerUpgrade::nextPrice(tower);
    auto show = [&item](const char* path, bool on)
    {
        if (engine::Node* node = item.getChildByPath(std::string("conteiner/") + path))
            node->setVisible(on);
    };
    show("main/menu", !select && !locked && bought && !maximum && !confirm);
    show("main/maxlevel", !select && maximum);
    show("menu_confirm", !select && confirm);
    show("menu_purchase", !select && !locked && !bought);
    show("menu_playable", select && !locked && bought);
    show("main/icon_locked", locked);
    show("main/locked_text", locked);
    // This condition and the next are exact opposites, so one info button is visible at a time.
    // With a next price of 300 and 200 gold, an unlocked tower below the maximum shows the second.
    show("menu_info/info", locked || maximum || !poor);
    show("menu_info/info_no_money", !locked && !maximum && poor);
    // Indexing adds a false entry for a new tower, so its card starts with the bars visible and
    // the info box hidden.
    show("info", _infoShown[tower]);
    show("main/bars", !_infoShown[tower]);
}

// At level 2 with a confirmation open, marks 1 and 2 are on, mark 3 is the next one and the rest
// are off. At the maximum level no mark is left to show as next.
void Laboratory::setIndicator(const std::string& tower, bool confirm)
{
    const int level = TowerUpgrade::level(tower);
    for (int mark = 1; mark <= kMaxLaboratoryLevel; ++mark)
    {
        auto* sprite = dynamic_cast<engine::Sprite*>(part(tower, "main/indicator/mark" + toStr(mark)));
        if (!sprite)
            continue;
        std::string frame = "meta::mark_off.png";
        if (mark <= level)
            frame = "meta::mark_on.png";
        else if (confirm && mark == level + 1)
            frame = "meta::mark_next.png";
        // If the frame is not found, the mark keeps its current picture.
        if (engine::SpriteFrame* image = ImageManager::shared().spriteFrame(frame))
            sprite->setSpriteFrame(image);
    }
}

void Laboratory::setCost(const std::string& tower)
{
    const int price = TowerUpgrade::nextPrice(tower);
    setPrice(part(tower, "main/menu/buy"), price);
    if (auto* cost = dynamic_cast<Text*>(part(tower, "menu_confirm/cost")))
        cost->setString(toStr(price));
    // The first purchase has its own price from the tower catalogue, apart from the price of the
    // next level above.
    setPrice(part(tower, "menu_purchase/purchase"), mlTowersInfo::shared().get_coin_price(tower));
}

void Laboratory::setParam(const std::string& tower, bool preview)
{
    mlMenuItem* item = getItem(tower);
    if (!item)
        return;
    const mlTowersInfo& towers = mlTowersInfo::shared();
    // Values start at level 1, so a tower at level 0 shows what level 1 would give rather than
    // asking for level 0.
    const unsigned level = static_cast<unsigned>(std::max(1, TowerUpgrade::level(tower)));
    // Without a preview both levels are equal, so setBar finds no gain and hides the extra part.
    const unsigned next = preview ? static_cast<unsigned>(nextLaboratoryLevel(static_cast<int>(level))) : level;
    setBar(*item, "dmg", towers.get_dmg(tower, level), towers.get_dmg(tower, next));
    setBar(*item, "rng", towers.get_rng(tower, level), towers.get_rng(tower, next));
    setBar(*item, "spd", towers.get_spd(tower, level), towers.get_spd(tower, next));
}

// With a top of 100, a value of 40 and a next value of 55, the bars scale to 0.4 and 0.55 and the
// label reads "40 +15". Bars stop at full length, while the label still gives the whole number.
void Laboratory::setBar(mlMenuItem& item, const std::string& name, int value, int next)
{
    // The lower limit of 1 keeps the divisions below from dividing by zero when the setting is
    // zero.
    const float top = std::max(1.f, Config::shared().get<float>("towerparameter_maxvalue"));
    const std::string bar = "conteiner/main/bars/" + name + "/";
    if (engine::Node* fill = item.getChildByPath(bar + "fill"))
        fill->setScaleX(std::min(1.f, value / top));
    if (engine::Node* more = item.getChildByPath(bar + "next"))
    {
        // Scaled to the new total, not to the gain alone.
        more->setScaleX(std::min(1.f, next / top));
        more->setVisible(next > value);
    }
    if (auto* label = dynamic_cast<Text*>(item.getChildByPath(bar + "value")))
        label->setString(next > value ? toStr(value) + " +" + toStr(next - value) : toStr(value));
}

void Laboratory::setIcon(const std::string& tower, bool preview)
{
    const std::string caption = levelCaption(TowerUpgrade::level(tower), preview);
    if (auto* text = dynamic_cast<Text*>(part(tower, "main/caption")))
        text->setString(caption);
    if (auto* shadow = dynamic_cast<Text*>(part(tower, "main/caption_shadow")))
        shadow->setString(caption);
    if (engine::Node* icon = part(tower, "main/icon2"))
        icon->setScale(preview ? 1.08f : 1.f);
}

void Laboratory::setPlayable(const std::string& tower)
{
    // The catalogue's flag alone is not enough: a tower that is locked or not bought is shown as
    // not taken.
    const bool playable = mlTowersInfo::shared().get_playable(tower, false) && !TowerUpgrade::isLocked(tower) &&
                          TowerUpgrade::isBought(tower);
    if (engine::Node* badge = part(tower, "main/playable"))
        badge->setVisible(playable);
    if (engine::Node* on = part(tower, "menu_playable/turn_on"))
        on->setVisible(!playable);
    if (engine::Node* off = part(tower, "menu_playable/turn_off"))
        off->setVisible(playable);
}

void Laboratory::refreshPlayableCount()
{
    const mlTowersInfo& towers = mlTowersInfo::shared();
    setText(kPlayableCount, toStr(towers.get_playable_count()) + "/" + toStr(towers.get_playable_count_max()));
}

void Laboratory::normalStateForAllItemExcept(const std::string& tower)
{
    ScrollMenu* container = getContainer();
    for (size_t i = 0; i < container->getItemsCount(); ++i)
    {
        engine::MenuItem* item = container->getItem(i);
        // The condition covers both tests: an empty name or a match gives full opacity, anything
        // else is dimmed.
        item->setOpacity(tower.empty() || item->getName() == tower ? 255 : kDimmedOpacity);
    }
}

void Laboratory::selectTower(const std::string& tower)
{
    // Closes the confirmation of the previous tower before its name is overwritten, so moving from
    // one upgrade to another leaves only one open.
    if (!_selected.empty() && _selected != tower)
        showConfirmMenu(_selected, false);
    _selected = tower;
    normalStateForAllItemExcept(tower);
}

void Laboratory::showConfirmMenu(const std::string& tower, bool show)
{
    // A tower at the maximum never gets a confirmation, even when asked for one.
    _confirmShown[tower] = show && !TowerUpgrade::isMaximum(tower);
    refreshItem(tower);
}

void Laboratory::switchInfoBox(const std::string& tower, bool show)
{
    _infoShown[tower] = show;
    refreshItem(tower);
}

bool Laboratory::upgradeTower(const std::string& tower)
{
    const TowerUpgrade::Result result = TowerUpgrade::upgrade(tower, "laboratory:" + tower);
    if (result == TowerUpgrade::Result::done)
    {
        // The payment changes the gold, which can alter the info button on other cards too, so all
        // are refreshed.
        refreshAll();
        return true;
    }
    refuse(TowerUpgrade::reason(result));
    // Only a lack of gold is reported to the tutorials here, and the laboratory closes if the
    // dispatch returns true.
    if (result == TowerUpgrade::Result::noGold && TutorialManager::shared().dispatch("lab_haventgold"))
        fadeexit();
    return false;
}

void Laboratory::refuse(const char* reason)
{
    say(reason);
}

void Laboratory::cb_select(const std::string& tower)
{
    selectTower(tower);
}

void Laboratory::cb_upgrade(const std::string& tower)
{
    // Checked before the selection changes, so a refusal leaves another card's open confirmation
    // as it was. Nothing is paid in this step.
    const TowerUpgrade::Result blocked = TowerUpgrade::check(tower, false);
    if (blocked != TowerUpgrade::Result::done)
        return refuse(TowerUpgrade::reason(blocked));
    selectTower(tower);
    showConfirmMenu(tower, true);
    TutorialManager::shared().dispatch("lab_clickupgrade");
}

void Laboratory::cb_confirm(const std::string& tower)
{
    // The flag is cleared below before paying, so a second tap on the same button ends here and
    // does not pay again.
    if (!isConfirmShown(tower))
        return;
    _selected.clear();
    // Cleared before the upgrade, so the refresh inside it draws the new level without a preview.
    _confirmShown[tower] = false;
    normalStateForAllItemExcept("");
    upgradeTower(tower);
    // A refused upgrade refreshes nothing, so this call is what takes the confirmation off the
    // card in that case.
    refreshItem(tower);
    TutorialManager::shared().dispatch("lab_clickconfirm");
}

void Laboratory::cb_cancel(const std::string& tower)
{
    _selected.clear();
    normalStateForAllItemExcept("");
    showConfirmMenu(tower, false);
}

void Laboratory::cb_info(const std::string& tower)
{
    if (Config::shared().get<bool>("lab_usepopup"))
    {
        // The popup upgrades through this layer's method, so the cards in the list are refreshed
        // along with it.
        pushOnRunningScene(TowerDescriptionLayer::create(tower, [this](const std::string& t) { return upgradeTower(t); },
                                                         TowerDescriptionLayer::kDescription)
                               .ptr());
        return;
    }
    switchInfoBox(tower, !_infoShown[tower]);
}

void Laboratory::cb_purchase(const std::string& tower)
{
    const TowerUpgrade::Result result = TowerUpgrade::buy(tower);
    if (result != TowerUpgrade::Result::done)
        return refuse(TowerUpgrade::reason(result));
    // Buying spends gold, so the other cards may change as well.
    refreshAll();
}

void Laboratory::cb_playable(const std::string& tower, bool on)
{
    mlTowersInfo& towers = mlTowersInfo::shared();
    // Only turning on requires a bought tower. After that the catalogue has the last word, and the
    // record is saved only when it accepts the change.
    if (on && !TowerUpgrade::isBought(tower))
        refuse(TowerUpgrade::reason(TowerUpgrade::Result::notBought));
    else if (!towers.set_playable(tower, on))
        refuse(TowerUpgrade::isLocked(tower) ? TowerUpgrade::reason(TowerUpgrade::Result::locked) : "lab_playable_full");
    else
        saveRecord();
    // Runs after a refusal too, which puts the buttons and the count back in line with the
    // catalogue.
    refreshAll();
}

// Open confirmations belong to the mode being left, so they are dropped before the refresh reads
// them. Open info boxes are kept.
void Laboratory::cb_mode(const std::string& mode)
{
    _mode = mode;
    _selected.clear();
    _confirmShown.clear();
    normalStateForAllItemExcept("");
    refreshAll();
    // Only the button leading to the other mode is visible.
    setVisible("window/menu/mode_select", mode != "select");
    setVisible("window/menu/mode_upgrade", mode == "select");
}

void Laboratory::fadeenter()
{
    // The class name is needed: a plain call would reach this class's own appearance, which calls
    // fadeenter again without end.
    MetaLayer::appearance();
}

void Laboratory::fadeexit()
{
    MetaLayer::disappearance();
}

void Laboratory::cb_close()
{
    fadeexit();
}
