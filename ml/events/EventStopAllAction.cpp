/*
 * Resolves the target through the base and calls stopAllActions on it; a missing target is only
 * logged.
 */
#include "ml/events/EventStopAllAction.h"

#include "engine/node/Node.h"

void EventStopAllAction::execute(NodeExt* context)
{
    engine::Node* target = getTarget(context);
    if (!target)
    {
        logMissingTarget("EventStopAllAction", context);
        return;
    }
    target->stopAllActions();
}
