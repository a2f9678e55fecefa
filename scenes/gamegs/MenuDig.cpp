/*
 * Runs the dig menu as a two-step choice between paired active and greyed items. A tap on the dig
 * button shows the matching confirmation, and confirming closes the menu and then has the board
 * activate the place under the stored click point. The money handler decides which item of each
 * pair is visible, so the menu depends on watching the money between opening and closing.
 */
#include "scenes/gamegs/MenuDig.h"

#include "game/gameboard.h"
#include "game/tower.h"
#include "ml/MenuItem.h"
#include "scenes/gamegs/GameLayer.h"

namespace
{
const char* const kFile = "menudig.xml";
}  // namespace

bool MenuDig::init(GameLayer* layer)
{
    if (!BattleMenu::init(layer, kFile))
        return false;
    _dig = item("dig");
    _digUn = item("dig_un");
    _confirm = item("confirm");
    _confirmUn = item("confirm_un");
    const std::pair<mlMenuItem*, bool> buttons[] = {{_dig, true}, {_digUn, false}};
    for (const auto& [button, available] : buttons)
        if (button)
        {
            // The flag is copied under its own name because a lambda could not capture a
            // structured binding directly before C++20.
            button->setCallback([this, available = available](engine::Ref* s) { activate(s, available); });
            setCost(button, mlTowersInfo::shared().getCostFotDig());
        }
    if (_confirm)
        _confirm->setCallback([this](engine::Ref* s) { confirmSelect(s, true); });
    if (_confirmUn)
        _confirmUn->setCallback([this](engine::Ref* s) { confirmSelect(s, false); });
    return true;
}

void MenuDig::setClickPoint(const engine::Point& point)
{
    BattleMenu::setClickPoint(point);
    // Applies the new point at once rather than on the next frame.
    update(0);
}

void MenuDig::appearance()
{
    _closed = false;
    setVisible(true);
    setEnabled(true);
    runEvent("appearance");
    // Hides the dig buttons too. Only onChangeMoney shows one of them, so this comes before the
    // money is watched.
    hideAll();
    observeMoney(true);
    scheduleUpdate();
}

void MenuDig::disappearance()
{
    if (_closed)
        return;
    setEnabled(false);
    observeMoney(false);
    runEvent("disappearance");
    hideAll();
    unscheduleUpdate();
    _closed = true;
    setVisible(false);
}

void MenuDig::hideAll()
{
    for (mlMenuItem* button : {_dig, _digUn, _confirm, _confirmUn})
        showItem(button, false);
}

void MenuDig::activate(engine::Ref* sender, bool available)
{
    if (_closed)
        return;
    showItem(available ? _confirm : _confirmUn, true);
    runEvent("onclick");
}

void MenuDig::confirmSelect(engine::Ref* sender, bool available)
{
    if (_closed)
        return;
    // Keeps the menu alive to the end of the method, which still uses its members after closing.
    IntrusivePtr<MenuDig> keep(this);
    disappearance();
    // A tap on the greyed confirmation skips the digging but still closes the menu.
    if (available && _layer)
    {
        if (GameBoard* board = _layer->getGameBoard())
            board->activateTowerPlace(_layer->getTowerPlaceInLocation(_clickPoint));
        _layer->resetSelectedPlace();
    }
    runEvent("onconfirm");
    if (_layer)
        _layer->closeMenuDig();
}

void MenuDig::onChangeMoney(int amount)
{
    const bool affordable = mlTowersInfo::shared().getCostFotDig() <= amount;
    // An open confirmation follows the money as well: at a cost of 50, a drop from 50 to 49 swaps
    // the active one for the greyed one. Without an open confirmation neither is shown.
    if ((_confirm && _confirm->isVisible()) || (_confirmUn && _confirmUn->isVisible()))
    {
        showItem(_confirm, affordable);
        showItem(_confirmUn, !affordable);
    }
    showItem(_dig, affordable);
    showItem(_digUn, !affordable);
}
