/*
 * Passes the node the action was started on to a stored function; directly inside a TargetedAction
 * that is the forced target, not the outer node.
 */
#include "engine/action/CallFuncN.h"

#include <utility>

namespace engine
{

CallFuncN* CallFuncN::create(std::function<void(Node*)> function)
{
    auto* action = new CallFuncN();
    action->_function = std::move(function);
    return autoreleasedOrNull(action, true);
}

CallFuncN* CallFuncN::clone() const
{
    return create(_function);
}

CallFuncN* CallFuncN::reverse() const
{
    return create(_function);
}

void CallFuncN::update(float t)
{
    if (_function)
        _function(_target);
}

}  // namespace engine
