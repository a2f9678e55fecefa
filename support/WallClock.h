#pragma once
// The wall clock that the player record's timers read (fuel refill, daily rewards). Tests install a
// clock of their own so that elapsed real time is whatever they say.
#include <cstdint>
#include <memory>

class WallClock
{
public:
    // Local broken-down time: seconds 0..60, minutes 0..59, hours 0..23, day of the year 0..365.
    struct LocalTime
    {
        int sec = 0;
        int min = 0;
        int hour = 0;
        int yday = 0;
        int year = 0;
    };

    virtual ~WallClock() = default;
    // Seconds since the epoch.
    virtual int64_t now() const;
    // The local time of now().
    virtual LocalTime localTime() const;

    // The clock in use; the system clock until another is installed.
    static const WallClock& shared();
    // Replaces the clock; nullptr restores the system clock.
    static void install(std::unique_ptr<WallClock> clock);
};
