#pragma once
// Rotates the target to an angle (degrees, clockwise-positive) the short way round: it turns by the
// difference brought into (-180, 180] (exactly 180 turns clockwise) and ends at exactly the angle
// asked for, so it runs from the equivalent of its current angle that lies that difference before
// the end (from 350 to 10 it runs -10 .. 10; from 0 to 270 it runs 360 .. 270).
#include "engine/action/ActionInterval.h"

namespace engine
{

class RotateTo : public ActionInterval
{
public:
    static RotateTo* create(float duration, float angle);
    bool init(float duration, float angle);
    RotateTo* clone() const override;
    // Null: the angle it started from is known only once it runs.
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;

private:
    float _to = 0.f;
    float _from = 0.f;
};

}  // namespace engine
