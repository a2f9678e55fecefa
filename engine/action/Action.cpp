/*
 * Supplies the default start, stop and done behaviour of actions, and delays a stop requested
 * under nested guards until the outermost one ends.
 */
#include "engine/action/Action.h"

namespace engine
{

bool Action::isDone() const
{
    return true;
}

void Action::startWithTarget(Node* target)
{
    _originalTarget = _target = target;
}

void Action::stop()
{
    _target = nullptr;
}

bool Action::holdStop()
{
    if (_guardDepth == 0)
        return false;
    _stopHeld = true;
    return true;
}

Action::StopGuard::~StopGuard()
{
    // The depth is already 0 when stop() is called, so its holdStop() returns false and the stop
    // goes through.
    if (--_action._guardDepth == 0 && _action._stopHeld)
    {
        _action._stopHeld = false;
        _action.stop();
    }
}

}  // namespace engine
