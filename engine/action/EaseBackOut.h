#pragma once
// Eased out: pulls back past the start or end at the end.
#include "engine/action/ActionEase.h"

namespace engine
{

class EaseBackOut : public ActionEase
{
public:
    // Null without an action.
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    // The reversed action under EaseBackIn. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackOut() = default;
};

}  // namespace engine
