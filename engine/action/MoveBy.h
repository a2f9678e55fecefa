#pragma once
// Moves the target by an offset. Moves made by others meanwhile (another MoveBy in a Spawn, code)
// add up with this one instead of being overwritten.
#include "engine/action/ActionInterval.h"

namespace engine
{

class MoveBy : public ActionInterval
{
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    // The opposite offset.
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;

private:
    Vec2 _delta;
    Vec2 _start;
    Vec2 _previous;
};

}  // namespace engine
