/*
 * Makes a unit per name at points spread round the holder and returns those that came into being.
 * execute() drops that list, while a subclass can call createUnits() and go on working with it.
 * The board takes the units into its own lists as it makes them, so the code here adjusts units
 * that are already in play.
 */
#include "game/events/EventCreateUnit.h"

#include "game/gameboard.h"
#include "game/unit/Unit.h"
#include "ml/Conversions.h"
#include "ml/Geometry.h"
#include "ml/Random.h"

void EventCreateUnit::setParam(const std::string& name, const std::string& value)
{
    if (name == "units")
        _units = names(value);
    else if (name == "radius")
        _radius = strTo<float>(value);
    else if (name == "unittype")
        _unitType = strToUnitType(value);
    else if (name == "lifetime")
        _lifetime = strTo<float>(value);
    else
        UnitEvent::setParam(name, value);
}

void EventCreateUnit::execute(NodeExt* context)
{
    createUnits(context);
}

std::vector<IntrusivePtr<Unit>> EventCreateUnit::createUnits(NodeExt* context)
{
    Unit* holder = UnitEvent::holder(context);
    TD_ASSERT(_units.size() > 1 ? _radius > 0 : true);
    std::vector<IntrusivePtr<Unit>> made;
    GameBoard* board = holder->getGameBoard();
    if (_units.empty() || !board)
        return made;
    const int count = static_cast<int>(_units.size());
    // The turn is at most one gap between units either way: three names give up to 120 degrees.
    const float start = rand_minus1_1(board->random()) * static_cast<float>(360 / count);
    std::vector<engine::Point> offsets;
    computePointsByRadius(offsets, _radius, count, start);
    for (size_t i = 0; i < _units.size(); ++i)
    {
        const engine::Point position = holder->getPosition() + offsets[i];
        Unit* unit = nullptr;
        // A type other than these three makes no unit, and the result stays empty.
        if (_unitType == UnitType::creep)
            unit = createCreep(holder, _units[i], position);
        else if (_unitType == UnitType::desant || _unitType == UnitType::unstoppable)
            unit = board->createActiveSkillUnit(_units[i], position, _lifetime, 1);
        if (unit)
            made.emplace_back(unit);
    }
    return made;
}

Unit* EventCreateUnit::createCreep(Unit* holder, const std::string& name, const engine::Point& position) const
{
    Unit* creep = holder->getGameBoard()->createCreep(name, holder->getMover().getRoute(), position);
    if (!creep)
        return nullptr;
    creep->setCost(holder->getCost());
    creep->setRate(holder->getRate());
    creep->setRouteIndex(holder->getRouteIndex());
    creep->setRouteSubType(holder->getRouteSubType());
    // The board gave the creep the route alone; the segment and the share of it walked come from
    // the holder, so the creep goes on from there.
    creep->getMover().setRouteCurrentSegment(holder->getMover().getRouteCurrentSegment(), true);
    creep->getMover().setRouteCurrentSegmentPercent(holder->getMover().getRouteCurrentSegmentPercent());
    return creep;
}
