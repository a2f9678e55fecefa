#pragma once
// What one simulated battle came to. Plain data: a run in a child process sends it to its parent as
// bytes.
#include <cstdint>
#include <string>

struct RunResult
{
    enum class Outcome : int
    {
        won,
        lost,
        // The battle had not ended when its time ran out (a survival run that was never lost).
        unfinished,
        // The level could not be loaded, or a replay's action was refused.
        failed,
    };

    int64_t seed = 0;
    Outcome outcome = Outcome::failed;
    int stars = 0;
    int lives = 0;
    int waves = 0;
    int earned = 0;
    int spent = 0;
    int kills = 0;
    int built = 0;
    int upgraded = 0;
    double battleSeconds = 0;
    double wallMs = 0;
    uint64_t steps = 0;
    uint64_t hash = 0;

    static const char* outcomeWord(Outcome outcome);
    std::string line() const;
    std::string json() const;
    // The line without the wall-clock time, which differs from run to run.
    std::string stableLine() const;
};
