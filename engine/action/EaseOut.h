#pragma once
// Ends slowly: progress t^(1/rate).
#include "engine/action/EaseRateAction.h"

namespace engine
{

class EaseOut : public EaseRateAction
{
public:
    // Null without an action.
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    // The reversed action under EaseIn with the same rate. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseOut() = default;
};

}  // namespace engine
