#pragma once
// Starts slowly: progress t^rate.
#include "engine/action/EaseRateAction.h"

namespace engine
{

class EaseIn : public EaseRateAction
{
public:
    // Null without an action.
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    // The reversed action under EaseOut with the same rate. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseIn() = default;
};

}  // namespace engine
