#include "engine/event/EventListenerTouchAllAtOnce.h"

namespace engine
{

EventListenerTouchAllAtOnce::EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create()
{
    auto* listener = new EventListenerTouchAllAtOnce();
    listener->autorelease();
    return listener;
}

void EventListenerTouchAllAtOnce::handleTouches(const std::vector<Touch*>& touches, EventTouch* event)
{
    const TouchesCallback* callback = nullptr;
    switch (event->getEventCode())
    {
        case EventTouch::EventCode::BEGAN:
            callback = &onTouchesBegan;
            break;
        case EventTouch::EventCode::MOVED:
            callback = &onTouchesMoved;
            break;
        case EventTouch::EventCode::ENDED:
            callback = &onTouchesEnded;
            break;
        case EventTouch::EventCode::CANCELLED:
            callback = &onTouchesCancelled;
            break;
    }
    if (callback && *callback)
        invoke(*callback, touches, event);
}

}  // namespace engine
