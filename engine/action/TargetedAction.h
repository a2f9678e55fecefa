#pragma once
// Runs an action on another node than the one it is run on (for example inside a Sequence of the
// first node). The other node is kept alive while this action exists.
#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/node/Node.h"

namespace engine
{

class TargetedAction : public ActionInterval
{
public:
    // Null without a target or an action.
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    bool init(Node* target, FiniteTimeAction* action);
    TargetedAction* clone() const override;
    // The reversed action on the same node; null when it has no reverse.
    TargetedAction* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Node* getForcedTarget() const { return _forcedTarget.get(); }
    FiniteTimeAction* getInnerAction() const { return _inner.get(); }

protected:
    TargetedAction() = default;

private:
    RefPtr<Node> _forcedTarget;
    RefPtr<FiniteTimeAction> _inner;
};

}  // namespace engine
