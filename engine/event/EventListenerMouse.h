/*
 * Holds four callbacks and calls the one that fits the type of the mouse event.
 */
#pragma once
// Mouse buttons, movement and the wheel (desktop builds).
#include <functional>

#include "engine/event/EventListener.h"
#include "engine/event/EventMouse.h"

namespace engine
{

class EventListenerMouse : public EventListener
{
public:
    using MouseCallback = ListenerCallback<void(EventMouse*)>;

    static EventListenerMouse* create();

    // Each of the four is optional; an unset one ignores its events and leaves them to later
    // listeners.
    MouseCallback onMouseDown;
    MouseCallback onMouseUp;
    MouseCallback onMouseMove;
    MouseCallback onMouseScroll;

    void handleEvent(Event* event) override;

protected:
    EventListenerMouse();
};

}  // namespace engine
