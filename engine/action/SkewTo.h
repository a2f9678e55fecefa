#pragma once
// Skews the target to (skew x, skew y), in degrees.
#include "engine/action/ActionInterval.h"

namespace engine
{

class SkewTo : public ActionInterval
{
public:
    static SkewTo* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    SkewTo* clone() const override;
    // Null: the skew it started from is known only once it runs.
    SkewTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    SkewTo() = default;

    Vec2 _given;
    Vec2 _from;
    Vec2 _to;
};

}  // namespace engine
