/*
 * Runs a snapshot of the list's events in order.
 */
#include "ml/events/EventsList.h"

void EventsList::execute(NodeExt* context)
{
    IntrusivePtr<EventsList> keep(this);
    // Iterating over a copy lets an event change the list; one added meanwhile waits for the next
    // execute.
    const std::vector<IntrusivePtr<EventBase>> events = _events;
    for (const IntrusivePtr<EventBase>& event : events)
        event->execute(context);
}
