#pragma once
// The command line of td_simulate.
#include <cstdint>
#include <string>

#include "game/AutoPlayerPolicy.h"
#include "game/GameMode.h"

struct SimulatorOptions
{
    // As the map numbers the levels: 1 is the first.
    int level = 1;
    GameMode mode = GameMode::normal;
    int64_t firstSeed = 1;
    int seeds = 1;
    // Runs at the same time; 0: one per core.
    int jobs = 0;
    bool immortal = false;
    bool json = false;
    bool verbose = false;
    // Every tower's laboratory level in the scratch player record.
    int lab = 3;
    std::string onlyTower;
    float buildUntil = -1;
    // Battle seconds after which a run that has not ended stops (survival has no end of its own).
    float maxSeconds = 3600;
    std::string record;
    std::string replay;
    std::string resources;
    // Whether --level or --mode was given (a replay brings its own).
    bool levelGiven = false;
    bool modeGiven = false;

    static const char* usage();
    // False with a message for an unknown option, a missing value or one out of range.
    static bool parse(int argc, char** argv, SimulatorOptions& options, std::string& error);
    AutoPlayerPolicy::Options policy(int64_t seed) const;
};
