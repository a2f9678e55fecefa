/*
 * Keeps a paratrooper's list of held creeps and turns each new choice of targets into standing,
 * walking or fighting. capture_targets first drops the held creeps that are gone or no longer
 * chosen, then adds new ones, stops those whose reach covers the paratrooper, and ends by
 * fighting, walking to a creep or walking home. The first held creep alone decides the route and
 * the fight.
 */
#include "game/unit/UnitDesant.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "game/EllipseRange.h"
#include "ml/Conversions.h"
#include "ml/Geometry.h"

namespace
{

bool contains(const Unit::Targets& units, const Unit* unit)
{
    return std::find(units.begin(), units.end(), unit) != units.end();
}

// Walks on after being held: a creep standing still because of a paratrooper moves again.
void letGo(Unit* creep)
{
    if (creep->isState(MachineUnit::state_stop))
        creep->move();
}

}  // namespace

bool UnitDesant::checkTargetByRadius(const Unit* target) const
{
    TD_ASSERT(target);
    return checkRadiusByEllipse(_basePosition, target->getPosition(), getRadius());
}

bool UnitDesant::setProperty(const std::string& name, const std::string& value)
{
    if (name == "handradius")
        _handRadius = strTo<float>(value);
    else if (name == "handradiussector")
        _handRadiusSector = strTo<float>(value);
    else
        return Unit::setProperty(name, value);
    return true;
}

void UnitDesant::capture_targets(const Targets& targets)
{
    // The extra reference keeps this object alive until the call returns, even if something called
    // below drops the last other one.
    IntrusivePtr<UnitDesant> keep(this);
    dropLostTargets(targets);
    // Creeps already held keep their places and new ones go behind them, so the first target does
    // not change while it stays chosen: holding A and given B, A, the list becomes A, B.
    if (_held.size() < getMaxTargets())
        for (const IntrusivePtr<Unit>& target : targets)
            if (!contains(_held, target))
                _held.push_back(target);
    for (const IntrusivePtr<Unit>& held : _held)
        if (checkRadiusByEllipse(getPosition(), held->getPosition(), held->getRadius()))
            held->stop();
    if (_held.empty())
    {
        Unit::capture_targets({});
        if (!isNearestBase() && !isState(state_move))
        {
            std::vector<engine::Point> route;
            buildRouteToBase(route);
            walk(route);
        }
        return;
    }
    // A walk under way is not rerouted; a new route is built only once the paratrooper stands out
    // of reach of the first creep.
    if (isState(state_move) || isNearestTarget())
    {
        Unit::capture_targets({_held.front()});
        return;
    }
    std::vector<engine::Point> route;
    buildRouteToTarget(route);
    walk(route);
}

void UnitDesant::dropLostTargets(const Targets& chosen)
{
    Targets kept;
    for (const IntrusivePtr<Unit>& held : _held)
    {
        // A creep that finished its route or has no health left is dropped without an order to
        // walk.
        const bool lost = held->getMoveFinished() || held->getCurrentHealth() <= 0;
        if (!lost && contains(chosen, held))
            kept.push_back(held);
        else if (!lost)
            letGo(held);
    }
    _held.swap(kept);
}

void UnitDesant::walk(const std::vector<engine::Point>& route)
{
    getMover().setRoute(route);
    move();
}

void UnitDesant::buildRouteToBase(std::vector<engine::Point>& out) const
{
    out = {getPosition(), _basePosition};
}

void UnitDesant::buildRouteToTarget(std::vector<engine::Point>& out) const
{
    TD_ASSERT(!_held.empty());
    const engine::Point& target = _held.front()->getPosition();
    const float side = target.x >= getPositionX() ? -1.f : 1.f;
    // Ends one unit inside the hand radius so that the distance test of isNearestTarget passes on
    // arrival. With a radius of 60, a creep at x 300 and the paratrooper at x 200, side is -1 and
    // the route ends at x 241, 59 away.
    out = {getPosition(), target + engine::Point((_handRadius - 1) * side, 0)};
}

bool UnitDesant::isNearestTarget() const
{
    if (_held.empty())
        return false;
    const engine::Point v = getPosition() - _held.front()->getPosition();
    if (v.length() > _handRadius)
        return false;
    // The loop lifts negative angles, as the sector test needs them from 0 up. With a sector of 30
    // it accepts 0 to 30, 150 to 210 and 330 upwards, so -20 becomes 340 and passes.
    float phi = getDirectionByVector(v);
    while (phi < 0)
        phi += 360;
    const float sector = _handRadiusSector;
    return phi <= sector || phi >= 360 - sector || (180 - sector <= phi && phi <= 180 + sector);
}

bool UnitDesant::isNearestBase() const
{
    return getPosition().distance(_basePosition) < kBaseNearness;
}

void UnitDesant::on_die()
{
    Unit::on_die();
    releaseTargets();
}

void UnitDesant::releaseTargets()
{
    Targets held;
    // The member list is emptied before the creeps are told, so a call back into this object
    // meanwhile finds nobody held.
    held.swap(_held);
    for (const IntrusivePtr<Unit>& creep : held)
    {
        creep->capture_targets({});
        creep->move();
    }
}

void UnitDesant::dropReferences()
{
    // Only the references go here; unlike releaseTargets, this gives the creeps no order to walk.
    _held.clear();
    Unit::dropReferences();
}
