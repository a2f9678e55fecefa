#pragma once
// Runs an event list of the unit file every so many seconds, a number of times or for ever; with
// "stopunit" the unit stands still for a while each time and then runs the stop list.
#include <string>
#include <vector>

#include "game/unit/SkillHold.h"
#include "game/unit/UnitSkill.h"

class UnitSkillRunTasksByTime : public UnitSkill
{
public:
    TD_DECLARE_CREATE(UnitSkillRunTasksByTime)
    bool init(const pugi::xml_node& element, Unit* owner);

    void update(float dt, Unit* unit) override;
    // While a stopping skill holds the unit, the unit does nothing else.
    bool execution() override;
    int getCount() const { return _tasks.count; }

private:
    void execute(Unit* unit);
    void stop(Unit* unit);
    // Every execution the count allowed has run and the last hold is over: the skill does nothing more.
    bool spent() const { return _tasks.count == 0 && _hold.stopTimer == 0; }

    SkillHold _hold;
    float _frequency = 0;
    bool _stopUnit = false;
    bool _wasWalking = false;
    bool _waitExecution = true;
    float _stopDuration = 0;
    Tasks _tasks;
};
