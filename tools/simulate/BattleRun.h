#pragma once
// One battle played headless in this process: a board on a headless layer, stepped one fixed step at a
// time at full speed, played by the automatic player's policy or by a record's actions. Content and the
// player record must be ready (SimulatorContent); a run changes process-wide state (money, the record),
// so each run gets a process of its own.
#include <cstdint>
#include <string>

#include "game/AutoPlayerPolicy.h"
#include "game/GameMode.h"
#include "game/replay/BattleRecord.h"
#include "tools/simulate/RunResult.h"

class BattleRun
{
public:
    struct Setup
    {
        // The board's level index (0 is the first level).
        int level = 0;
        GameMode mode = GameMode::normal;
        int64_t seed = 1;
        AutoPlayerPolicy::Options policy;
        // Played instead of the policy when set.
        const BattleRecord* replay = nullptr;
        // Where the actions of the run are written (empty: nowhere).
        std::string recordPath;
        float maxSeconds = 3600;
    };

    // The run's result; `error` says why it failed (result failed).
    static RunResult play(const Setup& setup, std::string& error);
};
