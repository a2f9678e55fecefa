/*
 * Forwards execution to a named list of the target node, which may be the context itself when no
 * target was given.
 */
#include "ml/events/EventRunEvent.h"

#include "engine/node/Node.h"
#include "ml/NodeExt.h"

void EventRunEvent::setParam(const std::string& name, const std::string& value)
{
    if (name == "event")
        _eventName = value;
    else
        EventBase::setParam(name, value);
}

std::string EventRunEvent::getParam(const std::string& name)
{
    return name == "event" ? _eventName : std::string();
}

void EventRunEvent::execute(NodeExt* context)
{
    engine::Node* target = getTarget(context);
    if (!target)
    {
        logMissingTarget("EventRunEvent", context);
        return;
    }
    // A target that is not a NodeExt is skipped without a log line.
    if (auto* extension = dynamic_cast<NodeExt*>(target))
        extension->runEvent(_eventName);
}
