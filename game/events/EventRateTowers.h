#pragma once
// "ratetowers": every other tower near the holder shows "action"; with "property" "rate" its fire-ready
// delay is multiplied by "rate" (divided when "inverted"). The change lasts: the inverse rate undoes it.
#include <string>

#include "engine/action/Action.h"
#include "game/events/UnitEvent.h"
#include "ml/IntrusivePtr.h"

class EventRateTowers : public UnitEvent
{
public:
    TD_DECLARE_CREATE(EventRateTowers)
    EventRateTowers() = default;

    void execute(NodeExt* context) override;
    // "rate", "radius", "inverted", "property", "action".
    void setParam(const std::string& name, const std::string& value) override;

private:
    float _rate = 1;
    float _radius = 0;
    bool _inverted = false;
    std::string _property;
    IntrusivePtr<engine::Action> _action;
};
