#pragma once
// Scales the target to (sx, sy).
#include "engine/action/ActionInterval.h"

namespace engine
{

class ScaleTo : public ActionInterval
{
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    ScaleTo* clone() const override;
    // Null: the scale it started from is known only once it runs.
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;

    // x and y scales.
    Vec2 _given;
    Vec2 _from;
    Vec2 _to;
};

}  // namespace engine
