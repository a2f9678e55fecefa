/*
 * Each draw advances one 48-bit state through step() and scales the result down, so the same seed
 * and order of calls repeat the same numbers.
 */
#include "engine/base/Random.h"

namespace engine
{

static constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
static constexpr uint64_t kIncrement = 0xB;
static constexpr uint64_t kMask = (1ULL << 48) - 1;

void Random48::seed48(int64_t seed)
{
    _state = ((static_cast<uint64_t>(seed) & 0xFFFFFFFFULL) << 16) | 0x330E;
}

uint64_t Random48::step()
{
    _state = (kMultiplier * _state + kIncrement) & kMask;
    return _state;
}

int32_t Random48::next31()
{
    // 48 - 17 leaves the top 31 bits, so the result is never negative.
    return static_cast<int32_t>(step() >> 17);
}

double Random48::nextDouble()
{
    return static_cast<double>(step()) / static_cast<double>(1ULL << 48);
}

Random48& Random48::global()
{
    static Random48 generator;
    return generator;
}

}  // namespace engine
