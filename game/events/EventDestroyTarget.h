#pragma once
// "destroytarget": up to "count" units near the holder whose names are in "allowunits", in board
// order, are removed (health 0, no kill counted), each showing "action" where it stood and paying
// "gears" of in-battle money.
#include <set>
#include <string>

#include "engine/action/Action.h"
#include "game/events/UnitEvent.h"
#include "ml/IntrusivePtr.h"

class EventDestroyTarget : public UnitEvent
{
public:
    TD_DECLARE_CREATE(EventDestroyTarget)
    EventDestroyTarget() = default;

    void execute(NodeExt* context) override;
    // "allowunits", "action", "count", "gears", "radius".
    void setParam(const std::string& name, const std::string& value) override;

private:
    std::set<std::string> _allowed;
    IntrusivePtr<engine::Action> _action;
    int _count = 0;
    int _gears = 0;
    float _radius = 0;
};
