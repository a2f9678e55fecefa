#pragma once
// An action with a known duration: the instant actions (duration 0) and the interval actions.
#include "engine/action/Action.h"

namespace engine
{

class FiniteTimeAction : public Action
{
public:
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;
    // Seconds.
    float getDuration() const { return _duration; }

protected:
    FiniteTimeAction() = default;
    float _duration = 0.f;
};

}  // namespace engine
