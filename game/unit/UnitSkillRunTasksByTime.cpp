/*
 * Runs an event list at intervals while uses remain and the unit's state allows it. With
 * "stopunit", _hold times execute and stop; otherwise update keeps the time itself and calls the
 * two back to back.
 */
#include "game/unit/UnitSkillRunTasksByTime.h"

#include "game/unit/Unit.h"
#include "ml/events/EventsList.h"

bool UnitSkillRunTasksByTime::init(const pugi::xml_node& element, Unit* owner)
{
    if (!UnitSkill::init(element, owner))
        return false;
    _frequency = number(element, "frequence", 0);
    _stopUnit = flag(element, "stopunit", false);
    _waitExecution = flag(element, "waitexecution", true);
    _stopDuration = number(element, "stopduration", 0);
    _tasks = tasks(element);
    return true;
}

void UnitSkillRunTasksByTime::update(float dt, Unit* unit)
{
    // The list of states is not asked during an execution, since halting the unit may itself have
    // taken it out of an allowed state.
    if (spent() || !(execution() || allowedIn(_tasks.onlyStates, unit)))
        return;
    if (_stopUnit)
    {
        _hold.update(dt, _frequency, _stopDuration, [&] { execute(unit); }, [&] { stop(unit); });
        return;
    }
    _hold.timer += dt;
    if (_hold.timer > _frequency)
    {
        // Subtracting keeps the overshoot: with a frequency of 2 and a timer at 2.5, the next
        // interval starts at 0.5. One update runs the events at most once.
        _hold.timer -= _frequency;
        execute(unit);
        stop(unit);
    }
}

bool UnitSkillRunTasksByTime::execution()
{
    return !spent() && _waitExecution && _hold.holding(_frequency, _stopDuration);
}

void UnitSkillRunTasksByTime::execute(Unit* unit)
{
    if (!_tasks.use())
        return;
    run(_tasks.events, unit);
    if (!_stopUnit)
        return;
    _wasWalking = unit->isState(MachineUnit::state_move);
    if (_wasWalking)
        unit->stop();
}

void UnitSkillRunTasksByTime::stop(Unit* unit)
{
    if (_wasWalking)
        unit->move();
    run(_tasks.stopEvents, unit);
}
