#pragma once
// Eased in and out: pulls back past the start or end at both ends.
#include "engine/action/ActionEase.h"

namespace engine
{

class EaseBackInOut : public ActionEase
{
public:
    // Null without an action.
    static EaseBackInOut* create(ActionInterval* action);
    EaseBackInOut* clone() const override;
    // The reversed action, eased the same way. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackInOut() = default;
};

}  // namespace engine
