/*
 * Milliseconds of the system clock, which can jump when the machine's time is set.
 */
#include "server/WallClock.h"

#include <chrono>

namespace duel
{
int64_t WallClock::nowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace duel
