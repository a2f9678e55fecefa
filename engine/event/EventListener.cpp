/*
 * Fixes a listener's type and name at construction, and works out from its flags and node whether
 * it may hear an event.
 */
#include "engine/event/EventListener.h"

#include <utility>

#include "engine/node/Node.h"

namespace engine
{

EventListener::EventListener(Type type, std::string eventName) : _type(type), _eventName(std::move(eventName))
{
}

bool EventListener::isActive() const
{
    return _registered && _enabled && !_paused && (_node == nullptr || _node->isRunning());
}

}  // namespace engine
