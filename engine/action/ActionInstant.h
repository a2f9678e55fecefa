#pragma once
// An action that does its work at once: its first step calls update(1) and it is done.
#include "engine/action/FiniteTimeAction.h"

namespace engine
{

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

}  // namespace engine
