/*
 * Runs the menu of a standing tower: upgrade, sale and a lock at the level cap. A unit has to be
 * set for the menu to do anything, and closing drops it again. A tap on upgrade or sale arms that
 * action and binds the shared confirmation to it; confirming passes the unit to the game board and
 * closes the menu. Two flags record which action is armed, and the money handler reads them to
 * choose the visible buttons.
 */
#include "scenes/gamegs/MenuTower.h"

#include <cmath>

#include "engine/base/Assert.h"
#include "game/gameboard.h"
#include "game/tower.h"
#include "game/unit/Unit.h"
#include "ml/Config.h"
#include "ml/MenuItem.h"
#include "scenes/gamegs/GameLayer.h"
#include "scenes/gamegs/RangeCircle.h"

namespace
{
const char* const kFile = "menutower.xml";
}  // namespace

bool MenuTower::init(GameLayer* layer)
{
    if (!BattleMenu::init(layer, kFile))
        return false;
    _upgrade = item("upgrade");
    _upgradeUn = item("upgrade_un");
    _sell = item("sell");
    _confirm = item("confirm");
    _confirmUn = item("confirm_un");
    _lock = item("lock");
    _buttons = {_upgrade, _upgradeUn, _confirm, _confirmUn, _sell, _lock};
    // The confirmations get no callback here. Upgrade and sale share them, and each binds its own
    // handler when it is armed.
    if (_upgrade)
        _upgrade->setCallback([this](engine::Ref* sender) { activateUpgrade(sender, true); });
    if (_upgradeUn)
        _upgradeUn->setCallback([this](engine::Ref* sender) { activateUpgrade(sender, false); });
    if (_sell)
        _sell->setCallback([this](engine::Ref* sender) { activateSell(sender); });
    if (_lock)
        _lock->setCallback([this](engine::Ref* sender) { lockClick(sender); });
    return true;
}

void MenuTower::setUnit(Unit* tower)
{
    _unit = tower;
    if (!tower)
        return;
    const std::string& name = tower->getName();
    const unsigned level = tower->getLevel();
    const mlTowersInfo& towers = mlTowersInfo::shared();
    // The upgrade price belongs to the next level and the sale price to the present one: a tower
    // of level 2 shows the cost of level 3 and the sale value of level 2.
    setCost(_upgrade, static_cast<int>(towers.getCost(name, level + 1)));
    setCost(_upgradeUn, static_cast<int>(towers.getCost(name, level + 1)));
    setCost(_sell, static_cast<int>(towers.getSellCost(name, level)));
    setClickPoint(tower->getPosition());
    buildDescription(level);
}

unsigned MenuTower::upgradeCost() const
{
    return _unit ? mlTowersInfo::shared().getCost(_unit->getName(), _unit->getLevel() + 1) : 0;
}

void MenuTower::buildDescription(unsigned level)
{
    if (!_unit)
        return;
    // Callers may ask for one level past the end. With a maximum of 5, a request for 6 describes
    // level 5.
    describeTower(_unit->getName(), std::min(level, _unit->getMaxLevel()), 1);
}

// --- opening and closing -------------------------------------------------------------------------------

void MenuTower::appearance()
{
    _closed = false;
    setEnabled(true);
    setVisible(true);
    runEvent("appearance");
    // Both flags are cleared before the money is watched, so a money change cannot bring up a
    // confirmation left from the previous opening.
    _sellArmed = _upgradeArmed = false;
    observeMoney(true);
    hideConfirmButtons();
    scheduleUpdate();
    showOwnRadius();
    update(0);
}

void MenuTower::disappearance()
{
    if (_closed)
        return;
    setEnabled(false);
    runEvent("disappearance");
    // A tap on the same tower opens its menu again.
    if (_layer && _unit && _layer->getSelectedUnit() == _unit.ptr())
        _layer->selectUnit(nullptr);
    // Released only after the check above, which compares it with the selected unit.
    _unit.reset();
    observeMoney(false);
    hideConfirmButtons();
    _sellArmed = _upgradeArmed = false;
    if (_layer)
        hideRadius(_layer->getObjectsNode());
    unscheduleUpdate();
    _closed = true;
    setVisible(false);
}

void MenuTower::hideConfirmButtons()
{
    showItem(_confirm, false);
    showItem(_confirmUn, false);
}

void MenuTower::showOwnRadius()
{
    if (_layer && _unit)
        showRadius(_layer->getObjectsNode(), _unit->getPosition(), _unit->getRadius());
}

// --- upgrade -------------------------------------------------------------------------------------------

void MenuTower::activateUpgrade(engine::Ref* sender, bool available)
{
    if (_closed || !_unit)
        return;
    if (Config::shared().get<bool>("instanttowerbuild"))
    {
        // confirmUpgrade expects a current confirmation even when the first tap already decides,
        // so it is set here.
        _confirmCurrent = available ? _confirm : _confirmUn;
        confirmUpgrade(sender, available);
        return;
    }
    // Describes the tower as it would be after the upgrade, one level higher.
    buildDescription(_unit->getLevel() + 1);
    if (_confirm)
        _confirm->setCallback([this](engine::Ref* s) { confirmUpgrade(s, true); });
    if (_confirmUn)
        _confirmUn->setCallback([this](engine::Ref* s) { confirmUpgrade(s, false); });
    // Both get the same position, so a swap caused by the money does not move the confirmation.
    for (mlMenuItem* confirm : {_confirm, _confirmUn})
        if (confirm && _upgrade)
            confirm->setPosition(_upgrade->getPosition());
    _sellArmed = false;
    _upgradeArmed = true;
    // Needs the flags set just above, because it shows a confirmation only for an armed upgrade.
    // At a cost of 120 with 100 in hand it shows the greyed one.
    onChangeMoney(money());
    // Previews the range of the next level in place of the present one.
    if (_layer)
        showRadius(_layer->getObjectsNode(), _unit->getPosition(),
                   mlTowersInfo::shared().radiusInPixels(_unit->getName(), _unit->getLevel() + 1));
    runEvent("onclick");
}

void MenuTower::confirmUpgrade(engine::Ref* sender, bool available)
{
    if (_closed)
        return;
    TD_ASSERT(_confirmCurrent);
    TD_ASSERT(_unit);
    IntrusivePtr<MenuTower> keep(this);
    // A reference of its own, as disappearance clears the member. It keeps the unit alive to the
    // end of the method.
    IntrusivePtr<Unit> tower = _unit;
    // The board refuses, and changes nothing, when the money does not cover the upgrade.
    if (_layer && _layer->getGameBoard())
        _layer->getGameBoard()->upgradeTower(tower.ptr(), false, true);
    hideConfirmButtons();
    disappearance();
    if (_layer)
        _layer->closeMenuTower();
}

// --- sale ----------------------------------------------------------------------------------------------

void MenuTower::activateSell(engine::Ref* sender)
{
    if (_closed || !_unit)
        return;
    if (Config::shared().get<bool>("instanttowerbuild"))
    {
        confirmSell(sender);
        return;
    }
    if (_confirm)
    {
        // Replaces a handler that an earlier tap on upgrade may have left on the same button.
        _confirm->setCallback([this](engine::Ref* s) { confirmSell(s); });
        if (_sell)
            _confirm->setPosition(_sell->getPosition());
        _confirm->setVisible(true);
    }
    // A sale does not depend on the money, so the greyed confirmation is not used.
    showItem(_confirmUn, false);
    _sellArmed = true;
    _upgradeArmed = false;
    buildDescription(_unit->getLevel());
    if (_layer)
        hideRadius(_layer->getObjectsNode());
}

void MenuTower::confirmSell(engine::Ref* sender)
{
    if (_closed)
        return;
    TD_ASSERT(_unit);
    IntrusivePtr<MenuTower> keep(this);
    // Holds the unit while the board removes it and until the menu has closed.
    IntrusivePtr<Unit> tower = _unit;
    if (_layer && _layer->getGameBoard())
        _layer->getGameBoard()->removeTower(tower.ptr(), true);
    showItem(_confirm, false);
    disappearance();
    if (_layer)
        _layer->closeMenuTower();
}

void MenuTower::lockClick(engine::Ref* sender)
{
    disappearance();
    if (_layer)
        _layer->closeMenuTower();
}

// --- money and the laboratory cap ----------------------------------------------------------------------

void MenuTower::onChangeMoney(int amount)
{
    if (!_unit)
        return;
    const int cost = static_cast<int>(upgradeCost());
    showItem(_upgrade, cost <= amount);
    showItem(_upgradeUn, amount < cost);
    // An armed sale owns the active confirmation, so money changes leave it alone.
    if (!_sellArmed)
    {
        _confirmCurrent = amount < cost ? _confirmUn : _confirm;
        if (_upgradeArmed)
        {
            showItem(_confirm, _confirmCurrent == _confirm);
            showItem(_confirmUn, _confirmCurrent == _confirmUn);
        }
    }
    // Comes last because it overrules the upgrade buttons just shown when the tower cannot go
    // higher.
    checkLockedUpgrade();
}

void MenuTower::checkLockedUpgrade()
{
    if (!_unit)
        return;
    const unsigned level = _unit->getLevel();
    // The absolute maximum is tested first, so a tower at both limits shows no lock. With a
    // maximum of 5 and a present cap of 2, level 5 hides all three buttons, level 2 shows the
    // lock, and level 1 leaves the upgrade buttons as the money set them.
    if (level >= _unit->getMaxLevel())
    {
        showItem(_lock, false);
        showItem(_upgrade, false);
        showItem(_upgradeUn, false);
    }
    else if (level >= _unit->getMaxLevelForLevel())
    {
        showItem(_lock, true);
        showItem(_upgrade, false);
        showItem(_upgradeUn, false);
    }
    else
        showItem(_lock, false);
}

// --- every frame ---------------------------------------------------------------------------------------

void MenuTower::update(float dt)
{
    if (!_unit)
        return;
    if (radiusTowerIsHidden())
        showOwnRadius();
    // Taken from the unit before the base update, so that update works with the tower's present
    // position.
    _clickPoint = _unit->getPosition();
    BattleMenu::update(dt);
    float kept = 0;
    for (mlMenuItem* button : _buttons)
    {
        const float shift = edgeShift(button, getPosition());
        // Keeps the shift with the largest size in either direction: out of 0, 12 and -5 the menu
        // moves by 12. On a tie the earlier button wins.
        if (std::fabs(shift) > std::fabs(kept))
            kept = shift;
    }
    setPositionY(getPositionY() + kept);
    // Done after the shift, so the description is placed for the menu's final position in this
    // frame.
    placeDescription();
}
