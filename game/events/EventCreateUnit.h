#pragma once
// "createunit": units summoned around the holder, evenly on a circle of "radius" from a random start
// angle. Creeps walk on from where the holder is on its route, with its bounty and health multiplier;
// paratroopers and unstoppable units are skill units living "lifetime" seconds (the skills file's
// count and lifetime when it knows the name). Names the board cannot build are skipped.
#include <string>
#include <vector>

#include "engine/base/Types.h"

#include "game/events/UnitEvent.h"
#include "game/unit/UnitType.h"
#include "ml/IntrusivePtr.h"

class EventCreateUnit : public UnitEvent
{
public:
    TD_DECLARE_CREATE(EventCreateUnit)
    EventCreateUnit() = default;

    void execute(NodeExt* context) override;
    // "units", "radius", "unittype", "lifetime".
    void setParam(const std::string& name, const std::string& value) override;
    // The units made, in the order of the names.
    std::vector<IntrusivePtr<Unit>> createUnits(NodeExt* context);

private:
    Unit* createCreep(Unit* holder, const std::string& name, const engine::Point& position) const;

    std::vector<std::string> _units;
    float _radius = 0;
    UnitType _unitType = UnitType::creep;
    float _lifetime = 30;
};
