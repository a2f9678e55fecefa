/*
 * Heals damaged creeps around the unit at intervals and halts the unit for a while after a
 * successful round. update hands execute and stop to _hold, which does the timing; _executing and
 * _wasWalking carry the outcome of execute over to stop.
 */
#include "game/unit/UnitSkillMedic.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "game/BoardLayer.h"
#include "game/gameboard.h"
#include "game/unit/Unit.h"

bool UnitSkillMedic::init(const pugi::xml_node& element, Unit* owner)
{
    if (!UnitSkill::init(element, owner))
        return false;
    _radius = number(element, "radius", 0);
    _frequency = number(element, "frequence", 0);
    _heal = number(element, "health", 0);
    _duration = number(element, "duration", 0);
    _maxTargets = static_cast<int>(number(element, "maxtargets", 0));
    _effectDescription = element.attribute("effect_description").as_string();
    // When no names are given the set stays empty, and heals then accepts creeps of whatever name.
    for (const std::string& name : names(element, "units"))
        _units.insert(name);
    // The skill is still accepted, since execute returns at once in this case.
    if (_maxTargets <= 0)
        engine::log("%s: medic: maxtargets [%d] lets it heal nobody", owner->getFile().c_str(), _maxTargets);
    return true;
}

void UnitSkillMedic::update(float dt, Unit* context)
{
    TD_ASSERT(context);
    _hold.update(dt, _frequency, _duration, [&] { execute(context); }, [&] { stop(context); });
}

bool UnitSkillMedic::heals(const Unit* creep) const
{
    // A creep killed this frame is not brought back: its kill has been counted.
    return creep->getType() == UnitType::creep && creep->getCurrentHealth() > 0 &&
           creep->getCurrentHealth() < creep->getHealth() &&
           (_units.empty() || _units.count(creep->getName()) != 0);
}

void UnitSkillMedic::execute(Unit* unit)
{
    GameBoard* board = unit->getGameBoard();
    if (!board || _maxTargets <= 0)
        return;
    GameBoard::Units around;
    board->getTargetsByRadius(around, unit->getPosition(), _radius);
    // Counts down only for creeps really healed: with a maximum of 2 and three creeps around, the
    // first at full health, the second and third are healed.
    int left = _maxTargets;
    for (const IntrusivePtr<Unit>& creep : around)
    {
        if (!heals(creep))
            continue;
        // Health is capped at the creep's full value: 90 of 100 healed by 25 gives 100, not 115.
        creep->setCurrentHealth(std::min(creep->getHealth(), creep->getCurrentHealth() + _heal));
        if (board->getGameLayer())
            board->getGameLayer()->createEffect(unit, creep, _effectDescription);
        if (--left <= 0)
            break;
    }
    // Nobody was healed, so the medic does not halt; _wasWalking is still false, and a following
    // stop gives no order to walk.
    if (left == _maxTargets)
        return;
    _executing = true;
    // Has to be read before stop() below, which takes the unit out of walking.
    _wasWalking = unit->isState(MachineUnit::state_move);
    unit->stop();
    unit->runEvent("on_healing");
}

void UnitSkillMedic::stop(Unit* unit)
{
    _executing = false;
    // A medic that something else holds (a paratrooper) stays where it is.
    if (_wasWalking)
        unit->move();
    _wasWalking = false;
}
