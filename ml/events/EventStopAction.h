#pragma once
// An EventAction whose state is "stop" unless the description says otherwise.
#include "ml/events/EventAction.h"

class EventStopAction : public EventAction
{
public:
    TD_DECLARE_CREATE(EventStopAction)
    EventStopAction();
};
