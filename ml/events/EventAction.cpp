/*
 * Runs one of the context's actions on a target node, or stops it there. setParam stores the
 * action's name and the state; execute finds the action and the target, logs whichever is missing,
 * and acts only when it has both. The state is checked there too, so a wrong word is reported at
 * execution.
 */
#include "ml/events/EventAction.h"

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/node/Node.h"
#include "ml/NodeExt.h"

void EventAction::setParam(const std::string& name, const std::string& value)
{
    if (name == "action")
        _actionName = value;
    else if (name == "state")
        _state = value;
    else
        EventBase::setParam(name, value);
}

std::string EventAction::getParam(const std::string& name)
{
    return name == "action" ? _actionName : std::string();
}

void EventAction::execute(NodeExt* context)
{
    engine::Action* action = context ? context->getAction(_actionName) : nullptr;
    engine::Node* target = getTarget(context);
    if (!target)
        logMissingTarget("EventAction", context);
    if (!action)
        engine::log("EventAction::execute: cannot find action. context: [%s], action name: [%s]",
                    contextName(context).c_str(), _actionName.c_str());
    if (!target || !action)
        return;
    if (_state == "run")
    {
        // The context's action serves as a template and each run gets its own clone. The clone's
        // tag is the template's ID, which is what "stop" looks for, so the two must stay the same.
        engine::Action* copy = action->clone();
        copy->setTag(action->getID());
        target->runAction(copy);
    }
    else if (_state == "stop")
        target->stopActionByTag(action->getID());
    else
        engine::log("EventAction::execute: state [%s] of action [%s] is neither run nor stop. context: [%s]",
                    _state.c_str(), _actionName.c_str(), contextName(context).c_str());
}
