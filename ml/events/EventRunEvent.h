#pragma once
// Runs the event list named "event" of the target, when the target is a node extension.
#include <string>

#include "ml/events/EventBase.h"

class EventRunEvent : public EventBase
{
public:
    TD_DECLARE_CREATE(EventRunEvent)
    EventRunEvent() = default;

    void execute(NodeExt* context) override;
    void setParam(const std::string& name, const std::string& value) override;
    // "event": the list name; anything else is empty.
    std::string getParam(const std::string& name) override;

private:
    std::string _eventName;
};
