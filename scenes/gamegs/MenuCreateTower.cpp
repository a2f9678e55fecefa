/*
 * Fills a build menu from an XML description and runs it as a two-tap choice. Loading sorts the
 * buttons by name into two maps keyed by tower, one for payable and one for greyed buttons, and
 * the rest of the code works through these maps. Opening resets the choice and starts watching the
 * money; a tap on a tower stores the pressed button and the chosen name, and the confirmation
 * hands that name to the game board and closes the menu. Money changes swap the buttons of each
 * pair, and each frame moves the menu back inside the screen.
 */
#include "scenes/gamegs/MenuCreateTower.h"

#include <algorithm>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "game/gameboard.h"
#include "game/tower.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/MenuItem.h"
#include "ml/NodeHelpers.h"
#include "ml/loadxml/Macros.h"
#include "scenes/gamegs/GameLayer.h"
#include "scenes/gamegs/RangeCircle.h"
#include "support/UserData.h"

namespace
{
const char* const kFile = "menucreatetower.xml";
// Suffix that marks the greyed twin of a button. The code below counts it as 3 characters, so a
// change of its length must be carried over there.
const char* const kUnavailable = "_un";

std::vector<std::string> playableTowers()
{
    std::vector<std::string> names;
    mlTowersInfo::shared().fetch_playable_tower_names(names);
    return names;
}
}  // namespace

bool MenuCreateTower::init(GameLayer* layer)
{
    const std::vector<std::string> towers = playableTowers();
    // The description refers to its towers through numbered macros that start at 1, so the first
    // tower in play becomes tower_name_1. They are needed only while the file loads.
    for (size_t i = 0; i < towers.size(); ++i)
        xmlLoader::macros::set("tower_name_" + toStr(static_cast<int>(i + 1)), towers[i]);
    const bool loaded = BattleMenu::init(layer, kFile);
    // Erased before the result is checked, so a failed load leaves no macros behind for the next
    // description.
    for (size_t i = 0; i < towers.size(); ++i)
        xmlLoader::macros::erase("tower_name_" + toStr(static_cast<int>(i + 1)));
    if (!loaded)
        return false;
    // Must come before the locking below, which looks the buttons up in the maps filled here and
    // replaces the callbacks set here.
    sortItems();
    // Upgrade level 0 means the tower is not unlocked yet. Both buttons of the pair are locked,
    // because the money decides which of the two is visible.
    for (const auto& [name, item] : _available)
        if (UserData::shared().tower_upgradeLevel(name) == 0)
        {
            setBlockButton(item);
            setBlockButton(button(name, false));
        }
    _preview = getChildByName("preview");
    return true;
}

void MenuCreateTower::sortItems()
{
    const std::vector<std::string> towers = playableTowers();
    for (size_t i = 0; i < getItemsCount(); ++i)
    {
        auto* entry = dynamic_cast<mlMenuItem*>(getItem(i));
        if (!entry)
            continue;
        const std::string& name = entry->getName();
        if (name == "confirm" || name == "confirm_un")
        {
            (name == "confirm" ? _confirm : _confirmUn) = entry;
            entry->setVisible(false);
            continue;
        }
        // The suffix counts only at the very end of the name. In "archer_un" it is found at 6, and
        // 6 + 3 equals the length 9, so the entry becomes the greyed button of "archer".
        const size_t cut = name.rfind(kUnavailable);
        const bool unavailable = cut != std::string::npos && cut + 3 == name.size();
        const std::string tower = unavailable ? name.substr(0, cut) : name;
        if (std::find(towers.begin(), towers.end(), tower) == towers.end())
        {
            // A button the description holds for a tower not taken into battle.
            entry->setVisible(false);
            // Left out of both maps, so a later money change does not make it visible again.
            continue;
        }
        (unavailable ? _unavailable : _available)[tower] = entry;
        // One handler serves both buttons of a pair; the flag is stored in the lambda by value and
        // tells them apart.
        entry->setCallback([this, available = !unavailable](engine::Ref* sender) { onActivate(sender, available); });
    }
    // Each tower needs both of its buttons, since onChangeMoney dereferences the two without a
    // further check.
    for (const auto& [name, item] : _available)
        TD_ASSERT(item && button(name, false));
    if (_confirm)
        _confirm->setCallback([this](engine::Ref* sender) { confirmSelect(sender, true); });
    if (_confirmUn)
        _confirmUn->setCallback([this](engine::Ref* sender) { confirmSelect(sender, false); });
}

mlMenuItem* MenuCreateTower::button(const std::string& tower, bool available) const
{
    const std::map<std::string, mlMenuItem*>& buttons = available ? _available : _unavailable;
    auto found = buttons.find(tower);
    return found == buttons.end() ? nullptr : found->second;
}

// Replaces the tap handler as well as the picture, so a locked button can no longer arm a choice.
// Null is accepted, which lets callers pass the result of a failed lookup.
void MenuCreateTower::setBlockButton(mlMenuItem* item)
{
    if (!item)
        return;
    item->setCallback([this](engine::Ref* sender) { onBlocked(sender); });
    const std::string lock = Config::shared().get("resourceGameSceneFolder") + "menucreatetower/menu_lock2.png";
    item->setImageNormal(lock);
    item->setImageSelected(lock);
}

// A tower without a button in this menu gives null for both lookups, and the call changes nothing.
void MenuCreateTower::addExludedTower(const std::string& name)
{
    setBlockButton(button(name, true));
    setBlockButton(button(name, false));
}

void MenuCreateTower::onBlocked(engine::Ref* sender)
{
    if (_layer)
        _layer->closeMenuCreateTower();
}

// --- opening and closing -------------------------------------------------------------------------------

void MenuCreateTower::appearance()
{
    // Scaling multiplies the current scale of the previews, so it may run only once: at a factor
    // of 0.5 a second pass would leave them at a quarter of their size.
    if (_firstAppearance)
        scalePreviews();
    _firstAppearance = false;
    setVisible(true);
    setEnabled(true);
    hideConfirmButton();
    showPreview("");
    runEvent("appearance");
    _closed = false;
    if (_layer)
        hideRadius(_layer->getObjectsNode());
    changeCost();
    observeMoney(true);
    scheduleUpdate();
    // Places the menu and its description at once instead of leaving them at the old spot until
    // the next frame.
    update(0);
}

void MenuCreateTower::disappearance()
{
    // A repeated close does nothing, so the closing event runs once per opening.
    if (_closed)
        return;
    hideConfirmButton();
    runEvent("disappearance");
    _closed = true;
    _chosenTower.clear();
    if (_layer)
        hideRadius(_layer->getObjectsNode());
    observeMoney(false);
    unscheduleUpdate();
    setEnabled(false);
    setVisible(false);
}

void MenuCreateTower::scalePreviews()
{
    if (!_layer || !_layer->getMainLayer())
        return;
    float scale = 1;
    // Multiplies the scales from the main layer up to the root. With 0.8 and 0.5 the factor is
    // 0.4, and a preview at 1.5 becomes 0.6. The horizontal scale is used for both axes.
    for (engine::Node* node = _layer->getMainLayer(); node; node = node->getParent())
        scale *= node->getScaleX();
    for (const auto& entry : _available)
        if (engine::Node* preview = getChildByPath("preview/" + entry.first + "_preview"))
            preview->setScale(preview->getScaleX() * scale, preview->getScaleY() * scale);
}

void MenuCreateTower::showPreview(const std::string& tower)
{
    if (!_preview)
        return;
    for (const auto& entry : _available)
        if (engine::Node* preview = getChildByPath("preview/" + entry.first + "_preview"))
            preview->setVisible(entry.first == tower);
}

void MenuCreateTower::changeCost()
{
    for (const auto& [name, item] : _available)
    {
        // The cap affects only the number shown. A tower that costs 1200 shows 999 but still needs
        // 1200 to become available.
        const int cost = std::min(static_cast<int>(mlTowersInfo::shared().getCost(name, 1)), kMaxShownCost);
        setCost(item, cost);
        setCost(button(name, false), cost);
    }
}

void MenuCreateTower::hideConfirmButton()
{
    showItem(_confirm, false);
    showItem(_confirmUn, false);
    _pressed = nullptr;
}

// --- the two taps --------------------------------------------------------------------------------------

void MenuCreateTower::onActivate(engine::Ref* sender, bool available)
{
    auto* tapped = dynamic_cast<mlMenuItem*>(sender);
    if (_closed || !tapped)
        return;
    // Has to precede the assignment below, because it also clears the pressed button.
    hideConfirmButton();
    _pressed = tapped;
    // With this setting one tap is enough. The pressed button is already stored, as confirmSelect
    // takes the tower name from it.
    if (Config::shared().get<bool>("instanttowerbuild"))
    {
        confirmSelect(sender, available);
        return;
    }
    std::string tower = tapped->getName();
    if (!available)
        tower = tower.substr(0, tower.size() - 3);
    mlMenuItem* confirm = available ? _confirm : _confirmUn;
    if (confirm)
    {
        confirm->setPosition(tapped->getPosition());
        confirm->setVisible(true);
    }
    _chosenTower = tower;
    runEvent("onclick");
    runEvent("onclickby_" + tower);
    showPreview(tower);
    describeTower(tower, 1, 1);
    if (_layer)
        showRadius(_layer->getObjectsNode(), _clickPoint, mlTowersInfo::shared().radiusInPixels(tower, 1));
}

void MenuCreateTower::confirmSelect(engine::Ref* sender, bool available)
{
    // A tap on the greyed confirmation is ignored, and the menu stays open with its choice.
    if (_closed || !available)
        return;
    TD_ASSERT(_pressed);
    // Copied while the pressed button is still known; hideConfirmButton below forgets it.
    std::string name = _pressed->getName();
    const size_t cut = name.find(kUnavailable);
    if (cut != std::string::npos)
        name = name.substr(0, cut);
    // Holds a reference to the menu until the method ends, whatever the closing calls release.
    IntrusivePtr<MenuCreateTower> keep(this);
    hideConfirmButton();
    runEvent("onconfirm");
    if (_layer && _layer->getGameBoard())
        _layer->getGameBoard()->createTower(name, true);
    disappearance();
    if (_layer)
        _layer->closeMenuCreateTower();
}

void MenuCreateTower::onChangeMoney(int amount)
{
    for (const auto& [name, item] : _available)
    {
        mlMenuItem* unavailable = button(name, false);
        TD_ASSERT(item && unavailable);
        const int cost = static_cast<int>(mlTowersInfo::shared().getCost(name, 1));
        // The two conditions are exact opposites, so one button of a pair is visible at a time. A
        // price of 100 with 100 in hand counts as affordable.
        item->setVisible(cost <= amount);
        unavailable->setVisible(amount < cost);
    }
    // The money has reached the price of an armed choice: the active confirmation takes the place
    // of the greyed one, so the player need not tap the tower again.
    if (_confirmUn && _confirmUn->isVisible() && !_chosenTower.empty() &&
        static_cast<int>(mlTowersInfo::shared().getCost(_chosenTower, 1)) <= amount)
    {
        _confirmUn->setVisible(false);
        if (_confirm)
        {
            _confirm->setPosition(_confirmUn->getPosition());
            _confirm->setVisible(true);
        }
    }
}

// --- every frame ---------------------------------------------------------------------------------------

void MenuCreateTower::update(float dt)
{
    BattleMenu::update(dt);
    keepOnScreen();
    placeDescription();
}

void MenuCreateTower::keepOnScreen()
{
    if (!_preview)
        return;
    // Drops the offset of the previous frame, so it does not linger once no shift is needed.
    _preview->setPosition(engine::Vec2(0, 0));
    for (const auto& entry : _available)
    {
        const float shift = edgeShift(entry.second, getPosition());
        if (shift == 0)
            continue;
        // Only the first button that needs a shift decides. With a shift of 20 the menu goes up by
        // 20 and the preview gets -20 to counter the move.
        setPositionY(getPositionY() + shift);
        _preview->setPositionY(-shift);
        return;
    }
}
