/*
 * Gives the events their common steps: casting the context to the unit that runs them, collecting
 * units near it and splitting name lists.
 */
#include "game/events/UnitEvent.h"

#include <vector>

#include "game/gameboard.h"
#include "game/unit/Unit.h"
#include "ml/Split.h"

Unit* UnitEvent::holder(NodeExt* context)
{
    TD_ASSERT(context);
    Unit* unit = dynamic_cast<Unit*>(context);
    TD_ASSERT(unit);
    return unit;
}

std::vector<IntrusivePtr<Unit>> UnitEvent::unitsAround(Unit* holder, float radius)
{
    // A list of counted pointers apart from the board's own: callers may kill or add units while
    // walking it. Without a board it stays empty.
    GameBoard::Units around;
    if (GameBoard* board = holder->getGameBoard())
        board->getTargetsByRadius(around, holder->getPosition(), radius);
    return around;
}

std::vector<std::string> UnitEvent::names(const std::string& value)
{
    std::vector<std::string> out;
    split(out, value, ',');
    return out;
}
