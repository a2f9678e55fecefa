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

}  // namespace engine
