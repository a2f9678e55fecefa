#pragma once
// A named event list of a node extension: its events, run in order.
#include <vector>

#include "engine/base/Ref.h"
#include "ml/IntrusivePtr.h"
#include "ml/events/EventBase.h"

class EventsList : public engine::Ref
{
public:
    TD_DECLARE_CREATE(EventsList)
    bool init() { return true; }

    void push_back(const IntrusivePtr<EventBase>& event) { _events.push_back(event); }
    const std::vector<IntrusivePtr<EventBase>>& events() const { return _events; }
    size_t size() const { return _events.size(); }
    // Each event's execute(context), in order; the list and each event stay alive meanwhile.
    void execute(NodeExt* context);

private:
    std::vector<IntrusivePtr<EventBase>> _events;
};
