/*
 * Asks the board's layer to draw the described effect with the holder as both shooter and target,
 * and does nothing without a board or a layer.
 */
#include "game/events/EventCreateEffect.h"

#include "game/BoardLayer.h"
#include "game/gameboard.h"
#include "game/unit/Unit.h"

void EventCreateEffect::setParam(const std::string& name, const std::string& value)
{
    if (name == "description")
        _description = value;
    else
        UnitEvent::setParam(name, value);
}

void EventCreateEffect::execute(NodeExt* context)
{
    Unit* unit = holder(context);
    GameBoard* board = unit->getGameBoard();
    if (board && board->getGameLayer())
        board->getGameLayer()->createEffect(unit, unit, _description);
}
