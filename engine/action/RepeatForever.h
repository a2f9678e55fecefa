#pragma once
// Runs an action again and again, restarting it for each pass; never done by itself (stop it, or
// remove its node). Time a finished pass did not use goes to the next pass; an action of zero
// duration runs once per frame.
#include "engine/action/Action.h"
#include "engine/action/FiniteTimeAction.h"
#include "engine/base/RefPtr.h"

namespace engine
{

class RepeatForever : public Action
{
public:
    // Null without an action.
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    // The reversed action repeated; null when it has no reverse.
    RepeatForever* reverse() const override;
    ActionKind kind() const override { return ActionKind::Infinite; }
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }

protected:
    RepeatForever() = default;

private:
    void restartPass();

    RefPtr<FiniteTimeAction> _inner;
    // Seconds into the current pass.
    double _passTime = 0.0;
};

}  // namespace engine
