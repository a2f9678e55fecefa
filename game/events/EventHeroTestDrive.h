#pragma once
// "herotestsrive": offers the test drive of a hero. Until the battle scene has its test-drive layer it
// only says so in the log.
#include <string>

#include "game/events/UnitEvent.h"

class EventHeroTestDrive : public UnitEvent
{
public:
    TD_DECLARE_CREATE(EventHeroTestDrive)
    EventHeroTestDrive() = default;

    void execute(NodeExt* context) override;
    // "hero".
    void setParam(const std::string& name, const std::string& value) override;

private:
    std::string _hero;
};
