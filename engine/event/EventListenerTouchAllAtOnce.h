#pragma once
// Every touch of an event at once (multi-touch gestures), minus the touches a one-by-one listener swallowed.
#include <functional>
#include <vector>

#include "engine/event/EventListener.h"
#include "engine/event/EventTouch.h"

namespace engine
{
class Touch;

class EventListenerTouchAllAtOnce : public EventListener
{
public:
    using TouchesCallback = ListenerCallback<void(const std::vector<Touch*>&, Event*)>;

    static EventListenerTouchAllAtOnce* create();

    TouchesCallback onTouchesBegan;
    TouchesCallback onTouchesMoved;
    TouchesCallback onTouchesEnded;
    TouchesCallback onTouchesCancelled;

    // Dispatcher entry: calls the callback of the event's phase with `touches`.
    void handleTouches(const std::vector<Touch*>& touches, EventTouch* event);

protected:
    EventListenerTouchAllAtOnce();
};

}  // namespace engine
