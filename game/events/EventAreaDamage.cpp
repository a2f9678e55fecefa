/*
 * Lends the holder another radius, sector and type for one call of the board's
 * applyDamageBySector(), which reads them from the unit, and then puts the old ones back.
 */
#include "game/events/EventAreaDamage.h"

#include "game/gameboard.h"
#include "game/unit/Unit.h"
#include "ml/Conversions.h"

void EventAreaDamage::setParam(const std::string& name, const std::string& value)
{
    if (name == "radius")
        _radius = strTo<float>(value);
    else if (name == "sector")
        _sector = strTo<float>(value);
    else if (name == "asunittype")
        _asType = strToUnitType(value);
    else
        UnitEvent::setParam(name, value);
}

void EventAreaDamage::execute(NodeExt* context)
{
    Unit* unit = holder(context);
    GameBoard* board = unit->getGameBoard();
    if (!board)
        return;
    const float radius = unit->getRadius();
    const float sector = unit->getDamageBySectorAngle();
    const UnitType type = unit->getType();
    // From here to the restore, code reached through applyDamage() sees the borrowed values on the
    // holder; a return in between would leave them there.
    unit->setRadius(_radius);
    unit->setDamageBySectorAngle(_sector);
    unit->setType(_asType);
    board->applyDamageBySector(unit);
    unit->setRadius(radius);
    unit->setDamageBySectorAngle(sector);
    unit->setType(type);
}
