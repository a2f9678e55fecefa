#pragma once
// Moves a ProgressTimer's percentage from one value to another over the duration.
#include "engine/action/ActionInterval.h"

namespace engine
{
class ProgressTimer;

class ProgressFromTo : public ActionInterval
{
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool init(float duration, float fromPercentage, float toPercentage);

    ProgressFromTo* clone() const override;
    // From the end value back to the start value.
    ProgressFromTo* reverse() const override;
    // A target that is no ProgressTimer is logged and left alone.
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressFromTo() = default;
    ProgressTimer* _timer = nullptr;
    float _from = 0.f;
    float _to = 0.f;
};

}  // namespace engine
