/*
 * Runs an inner action on a reshaped clock: start and stop are passed on, and update hands it
 * ease(t) without stepping it, so the inner action's own elapsed time does not advance.
 */
#include "engine/action/ActionEase.h"

namespace engine
{

bool ActionEase::initWithAction(ActionInterval* action)
{
    if (!action)
        return false;
    _inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop()
{
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    _inner->update(ease(t));
}

}  // namespace engine
