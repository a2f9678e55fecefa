#pragma once
// Actions that move the target: straight and in jumps, by an offset or to a point.
#include "engine/action/ActionInterval.h"

namespace engine
{

// Moves the target by an offset. Moves made by others meanwhile (another MoveBy in a Spawn, code)
// add up with this one instead of being overwritten.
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

// Moves the target in a straight line to a point; it ends exactly there.
class MoveTo : public ActionInterval
{
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    // Null: where the move started is known only once it runs.
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;

private:
    Vec2 _from;
    Vec2 _to;
};

// Moves the target by an offset in `jumps` parabolic hops of `height` (0 jumps: a straight move).
// Moves made by others meanwhile add up with it, as with MoveBy.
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

// Jumps the target to a point in `jumps` hops of `height`; it ends exactly there.
class JumpTo : public JumpBy
{
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    // Null: where the jump started is known only once it runs.
    JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpTo() = default;

private:
    Vec2 _to;
    Vec2 _from;
};

}  // namespace engine
