#pragma once
// Rotates the target by an angle (degrees, clockwise-positive), any number of turns.
#include "engine/action/ActionInterval.h"

namespace engine
{

class RotateBy : public ActionInterval
{
public:
    static RotateBy* create(float duration, float angle);
    bool init(float duration, float angle);
    RotateBy* clone() const override;
    // The opposite angle.
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;

private:
    float _angle = 0.f;
    float _from = 0.f;
};

}  // namespace engine
