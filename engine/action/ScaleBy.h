#pragma once
// Multiplies the target's scale by (sx, sy).
#include "engine/action/ScaleTo.h"

namespace engine
{

class ScaleBy : public ScaleTo
{
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float sx, float sy);
    ScaleBy* clone() const override;
    // Scales by the inverse factors; null when a factor is 0.
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;
};

}  // namespace engine
