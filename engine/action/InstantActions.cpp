/*
 * One-shot actions that share a step which runs update once and then reports done; subclasses put
 * their effect in update. Starting again clears the done flag, so an action can be reused.
 */
#include "engine/action/InstantActions.h"

#include <utility>

#include "engine/node/Node.h"

namespace engine
{

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float dt)
{
    // The elapsed time plays no part. The flag is written after update returns, so the action must
    // still be alive once its effect or callback has run.
    update(1.f);
    _done = true;
}

Show* Show::create()
{
    auto* action = new Show();
    return autoreleasedOrNull(action, true);
}

Show* Show::clone() const
{
    return create();
}

ActionInstant* Show::reverse() const
{
    return Hide::create();
}

void Show::update(float t)
{
    if (_target)
        _target->setVisible(true);
}

Hide* Hide::create()
{
    auto* action = new Hide();
    return autoreleasedOrNull(action, true);
}

Hide* Hide::clone() const
{
    return create();
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

void Hide::update(float t)
{
    if (_target)
        _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create()
{
    auto* action = new ToggleVisibility();
    return autoreleasedOrNull(action, true);
}

ToggleVisibility* ToggleVisibility::clone() const
{
    return create();
}

ActionInstant* ToggleVisibility::reverse() const
{
    // Two flips cancel out, so a toggle is its own reverse.
    return create();
}

void ToggleVisibility::update(float t)
{
    // Each update call flips again, so the result depends on how often it is called, unlike Show
    // and Hide.
    if (_target)
        _target->setVisible(!_target->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    auto* action = new RemoveSelf();
    action->_cleanup = cleanup;
    return autoreleasedOrNull(action, true);
}

RemoveSelf* RemoveSelf::clone() const
{
    return create(_cleanup);
}

ActionInstant* RemoveSelf::reverse() const
{
    return nullptr;
}

void RemoveSelf::update(float t)
{
    // The target is used for the last time here, as this call may take it out of the scene.
    if (_target)
        _target->removeFromParentAndCleanup(_cleanup);
}

CallFunc* CallFunc::create(std::function<void()> function)
{
    auto* action = new CallFunc();
    action->_function = std::move(function);
    return autoreleasedOrNull(action, true);
}

CallFunc* CallFunc::clone() const
{
    // Copies the function object along with anything it captured by value.
    return create(_function);
}

CallFunc* CallFunc::reverse() const
{
    return create(_function);
}

void CallFunc::update(float t)
{
    // Calling an empty std::function would throw, hence the check.
    if (_function)
        _function();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function)
{
    auto* action = new CallFuncN();
    action->_function = std::move(function);
    return autoreleasedOrNull(action, true);
}

CallFuncN* CallFuncN::clone() const
{
    return create(_function);
}

CallFuncN* CallFuncN::reverse() const
{
    return create(_function);
}

void CallFuncN::update(float t)
{
    // The target is passed unchecked, so the function receives null when the action has none.
    if (_function)
        _function(_target);
}

}  // namespace engine
