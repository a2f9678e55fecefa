#pragma once
// "createunit_reverseroute": the summoned units walk the nearest road backwards; with "runfullroute"
// (hero-only roads skipped) they start at the road's far end and walk all of it.
#include "game/events/EventCreateUnit.h"

class EventCreateUnitReverseRoute : public EventCreateUnit
{
public:
    TD_DECLARE_CREATE(EventCreateUnitReverseRoute)
    EventCreateUnitReverseRoute() = default;

    void execute(NodeExt* context) override;
    // "runfullroute", and those of "createunit".
    void setParam(const std::string& name, const std::string& value) override;

private:
    bool _runFullRoute = false;
};
