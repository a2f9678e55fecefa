/*
 * Turns an action into the matching call on the board, its layer or the score counter. perform()
 * stamps the action, lets apply() carry it out and records it only on success, so a record holds
 * no refused actions.
 */
#include "game/replay/BattleActor.h"

#include "game/BoardLayer.h"
#include "game/gameboard.h"
#include "support/ScoreCounter.h"

bool BattleActor::perform(BattleAction action)
{
    // Taken before apply(), and on the actor's own copy: whatever step the caller filled in is
    // replaced.
    action.step = _board.getStepCount();
    if (!apply(action))
        return false;
    if (_record)
        _record->push_back(action);
    return true;
}

bool BattleActor::apply(const BattleAction& action)
{
    BoardLayer* layer = _board.getGameLayer();
    switch (action.kind)
    {
    case BattleAction::Kind::build:
        return _board.createTower(action.name, action.point, true) != nullptr;
    case BattleAction::Kind::upgrade:
        return _board.upgradeTower(_board.getTowerInLocation(action.point), action.number != 0, true) !=
               nullptr;
    case BattleAction::Kind::sell:
    {
        // The pointer tells afterwards whether there was a tower to sell; after the removal it is
        // only compared with null.
        Unit* tower = _board.getTowerInLocation(action.point);
        _board.removeTower(tower, true);
        return tower != nullptr;
    }
    case BattleAction::Kind::dig:
        return layer && _board.activateTowerPlace(layer->getTowerPlaceInLocation(action.point));
    case BattleAction::Kind::skill:
        return _board.createActiveSkillUnit(action.name, action.point, action.lifetime,
                                            static_cast<unsigned>(action.number)) != nullptr;
    case BattleAction::Kind::bonus:
        return _board.createBonusItem(action.point, action.name) != nullptr;
    case BattleAction::Kind::hero:
        return moveHero(action);
    case BattleAction::Kind::wave:
    {
        float elapsed = 0;
        float duration = 0;
        // The two times are not used; the call matters for its answer, as a wave can be called
        // early only while a countdown runs.
        if (!layer || !layer->getWaveCountdown(elapsed, duration))
            return false;
        layer->callWave();
        return true;
    }
    case BattleAction::Kind::money:
        // Money is added to the balance while lives are set to the number, so repeating a lives
        // action changes nothing more.
        ScoreCounter::shared().addMoney(kMoneyGear, action.number, false);
        return true;
    case BattleAction::Kind::lives:
        ScoreCounter::shared().setMoney(kMoneyLives, action.number, false);
        return true;
    }
    return false;
}

bool BattleActor::moveHero(const BattleAction& action)
{
    const GameBoard::Units& heroes = _board.getHeroes();
    // A record may name a hero this battle does not have; such an action is refused before the
    // list is indexed.
    if (action.number < 0 || static_cast<size_t>(action.number) >= heroes.size())
        return false;
    _board.moveHero(heroes[static_cast<size_t>(action.number)].ptr(), action.point);
    return true;
}
