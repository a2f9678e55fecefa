#include "game/events/EventCreateUnitReverseRoute.h"

#include <algorithm>

#include "game/gameboard.h"
#include "game/unit/Unit.h"
#include "ml/Conversions.h"

namespace
{
// How far from a road a summoned unit may stand to take it.
const float kDistanceLimit = 200;
}  // namespace

void EventCreateUnitReverseRoute::setParam(const std::string& name, const std::string& value)
{
    if (name == "runfullroute")
        _runFullRoute = strTo<bool>(value);
    else
        EventCreateUnit::setParam(name, value);
}

void EventCreateUnitReverseRoute::execute(NodeExt* context)
{
    const std::vector<IntrusivePtr<Unit>> units = createUnits(context);
    // Set once: each unit after the first takes a road only nearer than the best found so far.
    float limit = kDistanceLimit;
    for (const IntrusivePtr<Unit>& unit : units)
    {
        std::vector<engine::Point> line =
            unit->getGameBoard()->getRoute(unit->getUnitLayer(), unit->getPosition(), limit, _runFullRoute).main;
        if (line.empty())
            continue;
        std::reverse(line.begin(), line.end());
        if (_runFullRoute)
        {
            unit->getMover().setLocation(line.front());
            unit->placeAt(line.front());
        }
        unit->moveByRoute(line);
    }
}
