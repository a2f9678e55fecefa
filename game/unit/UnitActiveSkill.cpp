/*
 * Summons units at a chosen point on request. startExecution stores the point and arms the skill;
 * update then lets execute fire the events and ask the board for the units, and stop fires the
 * closing events and disarms it. Until it is armed again, update does nothing.
 */
#include "game/unit/UnitActiveSkill.h"

#include "game/gameboard.h"
#include "game/mlUnitInfo.h"
#include "game/unit/Unit.h"
#include "ml/events/EventsList.h"

bool UnitActiveSkill::init(const pugi::xml_node& element, Unit* owner)
{
    if (!UnitSkill::init(element, owner))
        return false;
    _stopUnit = flag(element, "stopunit", true);
    _stopDuration = number(element, "stopduration", 0);
    _tasks = tasks(element);
    _skillName = element.attribute("skillname").as_string();
    _melee = flag(element, "melee", false);
    _unitName = element.attribute("name").as_string();
    return true;
}

// The owner must be set, as the board is reached through it. A melee skill accepts any point, even
// without a board, because execute replaces it with the unit's own position.
bool UnitActiveSkill::startExecution(const engine::Point& point)
{
    _targetPoint = point;
    GameBoard* board = getOwner()->getGameBoard();
    // The layer of the unit that will be made: the board refuses the same points when it makes it.
    const bool onRoad =
        board && checkPointOnRoute(board->getCreepsRoutes(), point, board->getSkillParams().distanceToRoad,
                                   mlUnitInfo::shared().info(_unitName).layer);
    _executing = _melee || onRoad;
    return _executing;
}

void UnitActiveSkill::update(float dt, Unit* unit)
{
    if (!_executing || !allowedIn(_tasks.onlyStates, unit))
        return;
    if (_stopUnit)
    {
        _hold.update(dt, -1, _stopDuration, [&] { execute(unit); }, [&] { stop(unit); });
        return;
    }
    // Without a hold, start and stop fall in the same update, so the skill is armed for one pass
    // only.
    _hold.timer += dt;
    execute(unit);
    stop(unit);
}

void UnitActiveSkill::execute(Unit* unit)
{
    // When use() refuses, nothing is summoned, yet stop still runs in the pass without a hold.
    if (!_tasks.use())
        return;
    if (unit->getType() == UnitType::hero)
    {
        unit->skillExecution(true);
        if (_stopUnit && unit->getGameBoard())
        {
            unit->stop();
            unit->getGameBoard()->moveHero(unit, unit->getPosition());
        }
    }
    run(_tasks.events, unit);
    if (_melee)
        _targetPoint = unit->getPosition();
    summon(unit);
}

void UnitActiveSkill::summon(Unit* unit)
{
    GameBoard* board = unit->getGameBoard();
    if (!board)
        return;
    // A skill name unknown to the board's parameters gives one unit with lifetime 0.
    unsigned count = 1;
    float lifetime = 0;
    const SkillParams& params = board->getSkillParams();
    if (params.has(_skillName))
    {
        count = params.getCount(_skillName, getNeedUnitSkillLevel(), count);
        lifetime = params.getLifetime(_skillName, getNeedUnitSkillLevel(), lifetime);
    }
    board->createActiveSkillUnit(_unitName, _targetPoint, lifetime, count);
}

void UnitActiveSkill::stop(Unit* unit)
{
    run(_tasks.stopEvents, unit);
    _executing = false;
    if (unit->getType() == UnitType::hero)
        unit->skillExecution(false);
}
