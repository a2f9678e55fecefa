/*
 * Drives the mover on each update from on_move until on_movefinish or the route's end. Its own
 * flag decides this, so a change of the unit's state in between does not halt it.
 */
#include "game/unit/UnitUnstoppable.h"

void UnitUnstoppable::update(float dt)
{
    if (_walking && !getMoveFinished())
        getMover().update(dt);
    Unit::update(dt);
}

void UnitUnstoppable::moveByRoute(const std::vector<engine::Point>& points)
{
    Unit::moveByRoute(points);
    move();
}

void UnitUnstoppable::on_move()
{
    _walking = true;
    Unit::on_move();
}

void UnitUnstoppable::on_movefinish()
{
    _walking = false;
    Unit::on_movefinish();
}
