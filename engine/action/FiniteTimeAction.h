#pragma once
// An action with a known duration: the instant actions (duration 0) and the interval actions.
#include <span>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/RefPtr.h"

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
    // Fresh copies of the parts of a container.
    static std::vector<FiniteTimeAction*> cloneAll(std::span<const RefPtr<FiniteTimeAction>> actions)
    {
        std::vector<FiniteTimeAction*> copies;
        for (const auto& action : actions)
            copies.push_back(action->clone());
        return copies;
    }
    float _duration = 0.f;
};

}  // namespace engine
