#pragma once
// An EventAction whose state is "run" unless the description says otherwise.
#include "ml/events/EventAction.h"

class EventRunAction : public EventAction
{
public:
    TD_DECLARE_CREATE(EventRunAction)
    EventRunAction();
};
