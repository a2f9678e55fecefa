#pragma once
// Moves the target by an offset in `jumps` parabolic hops of `height` (0 jumps: a straight move).
// Moves made by others meanwhile add up with it, as with MoveBy.
#include "engine/action/ActionInterval.h"

namespace engine
{

class JumpBy : public ActionInterval
{
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    // Negative jumps count as 0.
    bool init(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    // The opposite offset with the same hops.
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;
    // Height above the straight path at progress t; 0 at both ends.
    float hopHeight(float t) const;

    Vec2 _delta;
    float _height = 0.f;
    int _jumps = 0;

private:
    Vec2 _start;
    Vec2 _previous;
};

}  // namespace engine
