/*
 * Milliseconds of the monotonic clock, so a later reading is never smaller.
 */
#include "server/SteadyClock.h"

#include <chrono>

namespace duel
{
int64_t SteadyClock::nowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace duel
