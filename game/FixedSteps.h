#pragma once
// Turns frame times into a whole number of fixed steps. Time is counted in 1/7200 s, which frames of
// 30, 60, 90, 120, 144 and 240 per second divide exactly, so the steps do not depend on the frame rate.
#include <cstdint>

class FixedSteps
{
public:
    static constexpr int64_t kTicksPerSecond = 7200;
    static constexpr int64_t kTicksPerStep = kTicksPerSecond / 60;
    static constexpr float kStep = static_cast<float>(kTicksPerStep) / kTicksPerSecond;
    // A longer frame (a stall) runs this many steps; the rest of it is dropped.
    static constexpr int kMaxSteps = 30;

    // The steps that the frame completes.
    int add(float dt);

private:
    int64_t _ticks = 0;
};
