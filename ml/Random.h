#pragma once
// Uniform draws from the process-wide 48-bit generator (engine::Random48::global()), or from the
// generator given (a board's own).
namespace engine
{
class Random48;
}

// A float in [0, 1): one 31-bit draw divided by 2^31.
float rand_0_1();
float rand_0_1(engine::Random48& random);
// A float in [-1, 1): 2r - 1 for one draw r of rand_0_1().
float rand_minus1_1();
float rand_minus1_1(engine::Random48& random);
