/*
 * Picks one of four callbacks by the mouse event's type and calls it if it is set.
 */
#include "engine/event/EventListenerMouse.h"

namespace engine
{

EventListenerMouse::EventListenerMouse() : EventListener(Type::MOUSE) {}

EventListenerMouse* EventListenerMouse::create()
{
    auto* listener = new EventListenerMouse();
    return autoreleasedOrNull(listener, true);
}

void EventListenerMouse::handleEvent(Event* event)
{
    auto* mouse = static_cast<EventMouse*>(event);
    // In the order of EventMouse::MouseEventType.
    const MouseCallback* callbacks[] = {&onMouseDown, &onMouseUp, &onMouseMove, &onMouseScroll};
    // The enum value is the index, so a new type needs its own entry in the array.
    const MouseCallback* callback = callbacks[static_cast<int>(mouse->getMouseEventType())];
    if (*callback)
        (*callback)(mouse);
}

}  // namespace engine
