#pragma once
// Refills fuel (money kind 3) over real time, one unit per `delay` seconds up to `max_fuel`, also
// across restarts: kind 4 counts down the seconds to the next unit, and the record keeps a stamp of
// the local time at which the countdown was last brought up to date.
#include <string>

#include "engine/base/Ref.h"
#include "engine/scheduler/SchedulerTarget.h"
#include "ml/Singlton.h"

class ScoreByTime : public engine::Ref, public engine::SchedulerTarget, public Singlton<ScoreByTime>
{
public:
    ScoreByTime() = default;
    ~ScoreByTime() override;
    // Reads "ini/fuel.xml", starts the one-second timer and counts the time since the last run.
    void onCreate() override;

    int max_fuel() const { return _maxFuel; }
    // Seconds per fuel unit.
    int delay() const { return _delay; }
    int getTotalGameTime() const { return _totalGameTime; }

    // The timer's call, dt seconds of the scheduler's (scaled) time after the previous one.
    void update(float dt);
    // Counts the time since the stamp against the countdown (start-up, return from the background).
    void checktime();
    // Writes the stamp and saves the record (the application goes to the background).
    void savetime();

private:
    void loadParameters();
    void onCountdown(int countdown);
    void writeStamp();

    float _accumulator = 0.f;
    int _delay = 60;
    int _maxFuel = 10;
    int _totalGameTime = 0;
    float _gameTimeFraction = 0.f;
};
