/*
 * Does its work in one step whatever dt is; starting clears the done flag, so it can run again.
 */
#include "engine/action/ActionInstant.h"

namespace engine
{

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float dt)
{
    update(1.f);
    _done = true;
}

}  // namespace engine
