/*
 * Passes a group of touches on in one call, to the callback for the event's phase.
 */
#include "engine/event/EventListenerTouchAllAtOnce.h"

namespace engine
{

EventListenerTouchAllAtOnce::EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create()
{
    auto* listener = new EventListenerTouchAllAtOnce();
    return autoreleasedOrNull(listener, true);
}

// The event itself still lists swallowed touches; only `touches` leaves them out.
void EventListenerTouchAllAtOnce::handleTouches(const std::vector<Touch*>& touches, EventTouch* event)
{
    // In the order of EventTouch::EventCode.
    const TouchesCallback* callbacks[] = {&onTouchesBegan, &onTouchesMoved, &onTouchesEnded,
                                          &onTouchesCancelled};
    // The phase serves as the index, so a change to the enum must be repeated in the array.
    const TouchesCallback* callback = callbacks[static_cast<int>(event->getEventCode())];
    if (*callback)
        (*callback)(touches, event);
}

}  // namespace engine
