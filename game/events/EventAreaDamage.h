#pragma once
// "areadamage": one direct hit of the holder's own effects on every unit that a unit of type
// "asunittype" at the holder's place may hit within "radius" (and "sector" degrees of its facing when
// the holder deals sector damage). The holder's reach, sector and type are as before afterwards.
#include "game/events/UnitEvent.h"
#include "game/unit/UnitType.h"

class EventAreaDamage : public UnitEvent
{
public:
    TD_DECLARE_CREATE(EventAreaDamage)
    EventAreaDamage() = default;

    void execute(NodeExt* context) override;
    // "radius", "sector", "asunittype".
    void setParam(const std::string& name, const std::string& value) override;

private:
    float _radius = 0;
    float _sector = 360;
    UnitType _asType = UnitType::tower;
};
