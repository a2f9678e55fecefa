/*
 * Holds one process-wide clock slot that install() fills and shared() reads; while the slot is
 * empty, a plain WallClock over the system time answers.
 */
#include "support/WallClock.h"

#include <ctime>
#include <utility>

namespace
{

std::unique_ptr<WallClock>& installed()
{
    static std::unique_ptr<WallClock> clock;
    return clock;
}

}  // namespace

int64_t WallClock::now() const
{
    return static_cast<int64_t>(std::time(nullptr));
}

WallClock::LocalTime WallClock::localTime() const
{
    // Goes through the virtual now(), so a clock that overrides only now() changes the local time
    // as well.
    std::time_t seconds = static_cast<std::time_t>(now());
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return LocalTime{parts.tm_sec, parts.tm_min, parts.tm_hour, parts.tm_yday, parts.tm_year + 1900};
}

const WallClock& WallClock::shared()
{
    static const WallClock system;
    const std::unique_ptr<WallClock>& clock = installed();
    return clock ? *clock : system;
}

void WallClock::install(std::unique_ptr<WallClock> clock)
{
    installed() = std::move(clock);
}
