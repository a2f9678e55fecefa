#pragma once
// A phase of one or more touches.
#include <vector>

#include "engine/event/Event.h"

namespace engine
{
class Touch;

class EventTouch : public Event
{
public:
    // Listeners index their callbacks by these values: keep the order.
    enum class EventCode
    {
        BEGAN,
        MOVED,
        ENDED,
        CANCELLED,
    };

    // The touches are not retained: they must outlive the event.
    EventTouch(EventCode code, std::vector<Touch*> touches);

    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

private:
    EventCode _code;
    std::vector<Touch*> _touches;
};

}  // namespace engine
