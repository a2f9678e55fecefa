#pragma once
// The base of the eases: runs an interval action with its progress passed through a curve. The
// duration is the inner action's.
#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine
{

class ActionEase : public ActionInterval
{
public:
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The eased progress at t.
    virtual float ease(float t) const = 0;

    ActionInterval* getInnerAction() const { return _inner.get(); }

protected:
    ActionEase() = default;
    // False without an action.
    bool initWithAction(ActionInterval* action);

    RefPtr<ActionInterval> _inner;
};

}  // namespace engine
