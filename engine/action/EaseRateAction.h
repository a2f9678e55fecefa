#pragma once
// The base of the eases with a rate (EaseIn, EaseOut, EaseInOut).
#include "engine/action/ActionEase.h"

namespace engine
{

class EaseRateAction : public ActionEase
{
public:
    float getRate() const { return _rate; }

protected:
    EaseRateAction() = default;
    bool initWithAction(ActionInterval* action, float rate);

    float _rate = 1.f;
};

}  // namespace engine
