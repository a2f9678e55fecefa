/*
 * Detaches the target from its parent when updated, using the cleanup choice that create stored
 * and clone carries over; without a target it does nothing.
 */
#include "engine/action/RemoveSelf.h"

#include "engine/node/Node.h"

namespace engine
{

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    auto* action = new RemoveSelf();
    action->_cleanup = cleanup;
    return autoreleasedOrNull(action, true);
}

RemoveSelf* RemoveSelf::clone() const
{
    return create(_cleanup);
}

ActionInstant* RemoveSelf::reverse() const
{
    return nullptr;
}

void RemoveSelf::update(float t)
{
    if (_target)
        _target->removeFromParentAndCleanup(_cleanup);
}

}  // namespace engine
