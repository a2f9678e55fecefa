#pragma once
// "heromove": the first hero on the field with that node name walks to "to"; nothing happens when it
// is not on the field.
#include <string>

#include "engine/base/Types.h"
#include "game/events/UnitEvent.h"

class EventHeroMoveTo : public UnitEvent
{
public:
    TD_DECLARE_CREATE(EventHeroMoveTo)
    EventHeroMoveTo() = default;

    void execute(NodeExt* context) override;
    // "hero" or "target" (the hero's name, so the base's target path cannot be set), "to".
    void setParam(const std::string& name, const std::string& value) override;

private:
    std::string _hero;
    engine::Point _to;
};
