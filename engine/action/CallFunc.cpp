/*
 * Wraps a std::function in an action that calls it on every update, whatever t is; clone and
 * reverse copy the function with its captures.
 */
#include "engine/action/CallFunc.h"

#include <utility>

namespace engine
{

CallFunc* CallFunc::create(std::function<void()> function)
{
    auto* action = new CallFunc();
    action->_function = std::move(function);
    return autoreleasedOrNull(action, true);
}

CallFunc* CallFunc::clone() const
{
    return create(_function);
}

CallFunc* CallFunc::reverse() const
{
    return create(_function);
}

void CallFunc::update(float t)
{
    if (_function)
        _function();
}

}  // namespace engine
