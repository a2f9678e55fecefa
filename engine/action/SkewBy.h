#pragma once
// Adds (dx, dy) degrees to the target's skew.
#include "engine/action/SkewTo.h"

namespace engine
{

class SkewBy : public SkewTo
{
public:
    static SkewBy* create(float duration, float dx, float dy);
    SkewBy* clone() const override;
    // The opposite skew.
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    SkewBy() = default;
};

}  // namespace engine
