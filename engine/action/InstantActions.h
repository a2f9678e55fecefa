#pragma once
// Instant actions: done at their first step.
#include <functional>

#include "engine/action/FiniteTimeAction.h"

namespace engine
{

// An action that does its work at once: its first step calls update(1) and it is done.
class ActionInstant : public FiniteTimeAction
{
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;
    ActionKind kind() const override { return ActionKind::Instant; }
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    ActionInstant() = default;

private:
    bool _done = false;
};

// Makes the target visible.
class Show : public ActionInstant
{
public:
    static Show* create();
    Show* clone() const override;
    // Hide.
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Show() = default;
};

// Makes the target invisible.
class Hide : public ActionInstant
{
public:
    static Hide* create();
    Hide* clone() const override;
    // Show.
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Hide() = default;
};

// Flips the target's visibility.
class ToggleVisibility : public ActionInstant
{
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    // Another toggle.
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    ToggleVisibility() = default;
};

// Removes the target from its parent, by default with cleanup (its actions and timers stop, this one
// included). Safe while the target is being stepped: the action manager keeps the node alive until
// the end of the frame, and a container this runs in finishes the frame's parts first.
class RemoveSelf : public ActionInstant
{
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    // Null: a removal cannot be undone.
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    RemoveSelf() = default;

private:
    bool _cleanup = true;
};

// Calls a function once.
class CallFunc : public ActionInstant
{
public:
    // An empty function calls nothing.
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;
    // Another call of the same function: played backwards it is still called at that moment.
    CallFunc* reverse() const override;
    void update(float t) override;

protected:
    CallFunc() = default;

private:
    std::function<void()> _function;
};

// Calls a function once with the target node.
class CallFuncN : public ActionInstant
{
public:
    // An empty function calls nothing.
    static CallFuncN* create(std::function<void(Node*)> function);
    CallFuncN* clone() const override;
    // Another call of the same function.
    CallFuncN* reverse() const override;
    void update(float t) override;

protected:
    CallFuncN() = default;

private:
    std::function<void(Node*)> _function;
};

}  // namespace engine
