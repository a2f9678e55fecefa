#pragma once
// The system's 48-bit linear congruential generator (drand48 semantics), seedable and resettable.
#include <cstdint>

namespace engine
{

class Random48
{
public:
    explicit Random48(int64_t seed = 0) { seed48(seed); }
    // srand48: the high 32 bits of the state are the seed's low 32 bits, the low 16 bits are 0x330E.
    void seed48(int64_t seed);
    // lrand48: a non-negative integer in [0, 2^31).
    int32_t next31();
    // drand48: a double in [0, 1).
    double nextDouble();
    uint64_t state() const { return _state; }

    // The process-wide generator that every random draw of the game uses.
    static Random48& global();

private:
    uint64_t step();
    uint64_t _state = 0;
};

}  // namespace engine
