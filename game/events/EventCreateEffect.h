#pragma once
// "createeffect": a shot visual ("description") on the holder, which is its shooter and its target.
#include "game/events/UnitEvent.h"

class EventCreateEffect : public UnitEvent
{
public:
    TD_DECLARE_CREATE(EventCreateEffect)
    EventCreateEffect() = default;

    void execute(NodeExt* context) override;
    // "description".
    void setParam(const std::string& name, const std::string& value) override;

private:
    std::string _description;
};
