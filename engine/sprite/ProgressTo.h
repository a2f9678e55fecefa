#pragma once
// Moves a ProgressTimer's percentage from where it stands at the start to a value over the duration.
#include "engine/sprite/ProgressFromTo.h"

namespace engine
{

class ProgressTo : public ProgressFromTo
{
public:
    static ProgressTo* create(float duration, float toPercentage);

    ProgressTo* clone() const override;
    // Null: where it would go back to is only known once it runs.
    ProgressFromTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

private:
    ProgressTo() = default;
};

}  // namespace engine
