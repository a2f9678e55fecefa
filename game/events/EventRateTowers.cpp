/*
 * Walks the towers within the radius, the holder excepted, shows the action on them and can scale
 * their fire-ready delay. The new delay is written into the tower itself, so repeated runs build
 * on one another: a rate of 0.5 run twice leaves a quarter.
 */
#include "game/events/EventRateTowers.h"

#include "game/events/ActionSprite.h"
#include "game/gameboard.h"
#include "game/unit/Unit.h"
#include "ml/Conversions.h"
#include "ml/loadxml/xmlLoaderActions.h"

namespace
{
// Above the map's units.
const int kVisualZ = 9999;
}  // namespace

void EventRateTowers::setParam(const std::string& name, const std::string& value)
{
    if (name == "rate")
        _rate = strTo<float>(value);
    else if (name == "radius")
        _radius = strTo<float>(value);
    else if (name == "inverted")
        _inverted = strTo<bool>(value);
    else if (name == "property")
        _property = value;
    else if (name == "action")
        _action = xmlLoader::load_action(value);
    else
        UnitEvent::setParam(name, value);
}

void EventRateTowers::execute(NodeExt* context)
{
    Unit* unit = holder(context);
    GameBoard* board = unit->getGameBoard();
    if (!board)
        return;
    for (const IntrusivePtr<Unit>& tower : unitsAround(unit, _radius))
    {
        if (tower.ptr() == unit || tower->getType() != UnitType::tower)
            continue;
        // The visual comes before the test, so it shows even when the delay stays as it is.
        showActionSprite(*board, _action.ptr(), tower->getPosition(), kVisualZ);
        // The inversion of a rate of 0 would divide by zero.
        if (_property == "rate" && !(_inverted && _rate == 0))
        {
            const float delay = tower->getFireReadyDelay();
            // A delay of 2 at a rate of 0.5 becomes 1, or 4 when inverted.
            tower->setFireReadyDelay(_inverted ? delay / _rate : delay * _rate);
        }
    }
}
