#include "engine/event/EventListenerMouse.h"

namespace engine
{

EventListenerMouse::EventListenerMouse() : EventListener(Type::MOUSE) {}

EventListenerMouse* EventListenerMouse::create()
{
    auto* listener = new EventListenerMouse();
    listener->autorelease();
    return listener;
}

void EventListenerMouse::handleEvent(Event* event)
{
    auto* mouse = static_cast<EventMouse*>(event);
    const MouseCallback* callback = nullptr;
    switch (mouse->getMouseEventType())
    {
        case EventMouse::MouseEventType::DOWN:
            callback = &onMouseDown;
            break;
        case EventMouse::MouseEventType::UP:
            callback = &onMouseUp;
            break;
        case EventMouse::MouseEventType::MOVE:
            callback = &onMouseMove;
            break;
        case EventMouse::MouseEventType::SCROLL:
            callback = &onMouseScroll;
            break;
    }
    if (callback && *callback)
        invoke(*callback, mouse);
}

}  // namespace engine
