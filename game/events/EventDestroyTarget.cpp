/*
 * Sets the health of matching units near the holder to 0 and leaves their removal to the board,
 * whose dispatchDeathUnits() collects units without health. The walk is over a list of its own, so
 * changes to the board's lists do not disturb it.
 */
#include "game/events/EventDestroyTarget.h"

#include "game/events/ActionSprite.h"
#include "game/gameboard.h"
#include "game/unit/Unit.h"
#include "ml/Conversions.h"
#include "ml/Split.h"
#include "ml/loadxml/xmlLoaderActions.h"
#include "support/ScoreCounter.h"

void EventDestroyTarget::setParam(const std::string& name, const std::string& value)
{
    if (name == "allowunits")
        split(_allowed, value, ',');
    else if (name == "action")
        _action = xmlLoader::load_action(value);
    else if (name == "count")
        _count = strTo<int>(value);
    else if (name == "gears")
        _gears = strTo<int>(value);
    else if (name == "radius")
        _radius = strTo<float>(value);
    else
        UnitEvent::setParam(name, value);
}

void EventDestroyTarget::execute(NodeExt* context)
{
    Unit* unit = holder(context);
    GameBoard* board = unit->getGameBoard();
    if (!board)
        return;
    int left = _count;
    for (const IntrusivePtr<Unit>& target : unitsAround(unit, _radius))
    {
        if (left <= 0)
            break;
        if (!_allowed.count(target->getName()))
            continue;
        // Units with other names do not use up the count: with a count of 2, a passed-over unit
        // still leaves 2.
        --left;
        target->setCurrentHealth(0);
        showActionSprite(*board, _action.ptr(), target->getPosition(), 0);
        // This comes on top of the cost that the board's preDeath() pays for a creep.
        if (_gears > 0)
            ScoreCounter::shared().addMoney(kMoneyGear, _gears, false);
    }
}
