#pragma once
// An action that runs for a duration. Custom ones subclass it and override update (and startWithTarget,
// clone, reverse as needed), calling initWithDuration from their init.
//
// Timing reference (every action follows it):
// - Node::runAction starts the action at once (startWithTarget); no update happens then.
// - The first step is in the next action-manager update (the scheduler's first per-frame update of
//   the next frame) with that frame's dt. Each step adds dt to the elapsed time and calls
//   update(min(1, elapsed / duration)).
// - The action is done when elapsed >= duration; its last step calls update(1) exactly, and the
//   action manager stops and drops it in that same frame. Elapsed time is summed in double precision,
//   and an elapsed time within one millionth of the duration (at least 1 microsecond) counts as
//   reached, so 60 frames of 1/60 s end a 1 s action at frame 60 despite float rounding.
// - A zero duration completes at its first step (update(1)).
// - Containers hand on the time a part did not use: in a Sequence the time left over when one part
//   finishes goes to the next part in the same frame (two 0.5 s moves at dt 0.3 finish in the same
//   frame as one 1.0 s move, frame 4), Repeat and RepeatForever carry it into the next pass, and the
//   instant parts that a frame reaches all run in that frame, in order.
// - Stopping an action from inside its own update (RemoveSelf cleans up its node, a callback stops
//   all actions) takes effect when that update returns: the parts the frame's time reaches still run.
#include "engine/action/FiniteTimeAction.h"
#include "engine/base/Types.h"

namespace engine
{

class ActionInterval : public FiniteTimeAction
{
public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;
    ActionKind kind() const override { return ActionKind::Interval; }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Seconds since the start.
    float getElapsed() const { return static_cast<float>(_elapsed); }

    // Negative or not-a-number durations count as 0.
    bool initWithDuration(float duration);
    // How close a time must come to `mark` to count as reaching it, for actions of `duration` seconds.
    static float timeTolerance(float duration);

protected:
    ActionInterval() = default;
    // Exact at both ends, so an action that ends with update(1) lands on its end value.
    static float lerp(float from, float to, float t) { return from * (1.f - t) + to * t; }
    static Vec2 lerp(const Vec2& from, const Vec2& to, float t)
    {
        return Vec2(lerp(from.x, to.x, t), lerp(from.y, to.y, t));
    }
    // A colour channel or opacity: rounded to the nearest step within 0-255.
    static uint8_t toByte(float value);

private:
    double _elapsed = 0.0;
};

}  // namespace engine
