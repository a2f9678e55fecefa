/*
 * Adds up frame time in whole ticks and carries what is left to the next call.
 */
#include "game/FixedSteps.h"

#include <cmath>

int FixedSteps::add(float dt)
{
    if (!(dt > 0))
        return 0;
    // Frames at 144 per second add 50 ticks each, so from zero the third call completes a 120-tick
    // step and keeps 30.
    _ticks += std::llround(static_cast<double>(dt) * kTicksPerSecond);
    int steps = static_cast<int>(_ticks / kTicksPerStep);
    _ticks %= kTicksPerStep;
    if (steps > kMaxSteps)
        steps = kMaxSteps;
    return steps;
}
