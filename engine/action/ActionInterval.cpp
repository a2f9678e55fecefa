/*
 * Turns frame times into progress from 0 to 1 and ends a finished run on exactly 1.
 */
#include "engine/action/ActionInterval.h"

#include <algorithm>
#include <cmath>

namespace engine
{

bool ActionInterval::initWithDuration(float duration)
{
    _duration = duration > 0.f ? duration : 0.f;
    _elapsed = 0.0;
    return true;
}

float ActionInterval::timeTolerance(float duration)
{
    // 10 seconds give 1e-5; anything up to 1 second gives 1e-6.
    return 1e-6f * std::max(1.f, duration);
}

uint8_t ActionInterval::toByte(float value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.f, 255.f)));
}

bool ActionInterval::isDone() const
{
    return _elapsed >= _duration - timeTolerance(_duration);
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
}

void ActionInterval::step(float dt)
{
    _elapsed += dt;
    // With dt of 0 or more, a zero duration is done here and skips the division.
    if (isDone())
        update(1.f);
    else
        update(std::max(0.f, static_cast<float>(_elapsed / _duration)));
}

}  // namespace engine
