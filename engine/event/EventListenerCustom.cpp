/*
 * Hands a custom event to the one callback given at creation.
 */
#include "engine/event/EventListenerCustom.h"

#include <utility>

namespace engine
{

EventListenerCustom::EventListenerCustom(const std::string& eventName, CustomCallback callback)
    : EventListener(Type::CUSTOM, eventName), _callback(std::move(callback))
{
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, CustomCallback callback)
{
    auto* listener = new EventListenerCustom(eventName, std::move(callback));
    return autoreleasedOrNull(listener, true);
}

void EventListenerCustom::handleEvent(Event* event)
{
    // An empty callback is skipped. The cast holds because the dispatcher looks up CUSTOM
    // listeners for CUSTOM events only.
    if (_callback)
        _callback(static_cast<EventCustom*>(event));
}

}  // namespace engine
