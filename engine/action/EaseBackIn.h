#pragma once
// Eased in: pulls back past the start or end at the start.
#include "engine/action/ActionEase.h"

namespace engine
{

class EaseBackIn : public ActionEase
{
public:
    // Null without an action.
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    // The reversed action under EaseBackOut. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackIn() = default;
};

}  // namespace engine
