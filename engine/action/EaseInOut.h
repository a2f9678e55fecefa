#pragma once
// Starts and ends slowly: t^rate over the first half, mirrored over the second.
#include "engine/action/EaseRateAction.h"

namespace engine
{

class EaseInOut : public EaseRateAction
{
public:
    // Null without an action.
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    // The reversed action, eased the same way. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseInOut() = default;
};

}  // namespace engine
