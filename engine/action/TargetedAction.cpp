/*
 * Passes its progress to an inner action that works on a different node. The duration is taken
 * from the inner action, so t goes through unchanged; clone and reverse keep the same node.
 */
#include "engine/action/TargetedAction.h"

namespace engine
{

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action)
{
    auto* targeted = new TargetedAction();
    return autoreleasedOrNull(targeted, targeted->init(target, action));
}

bool TargetedAction::init(Node* target, FiniteTimeAction* action)
{
    if (!target || !action)
        return false;
    _forcedTarget = target;
    _inner = action;
    return initWithDuration(action->getDuration());
}

TargetedAction* TargetedAction::clone() const
{
    return create(_forcedTarget.get(), _inner->clone());
}

TargetedAction* TargetedAction::reverse() const
{
    FiniteTimeAction* reversed = _inner->reverse();
    return reversed ? create(_forcedTarget.get(), reversed) : nullptr;
}

void TargetedAction::startWithTarget(Node* target)
{
    // The base gets the node this runs on, and update checks that one; the inner action gets the
    // forced node.
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(_forcedTarget.get());
}

void TargetedAction::stop()
{
    if (holdStop())
        return;
    _inner->stop();
    ActionInterval::stop();
}

void TargetedAction::update(float t)
{
    if (!_target)
        return;
    StopGuard guard(*this);
    _inner->update(t);
}

}  // namespace engine
