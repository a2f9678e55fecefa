#pragma once
// td_simulate's work: checks the level, mode and replay, plays the runs in child processes, prints one
// line per run in seed order and, for more than one run, the summary.
#include <string>
#include <vector>

#include "game/replay/BattleRecord.h"
#include "tools/simulate/RunResult.h"
#include "tools/simulate/SimulatorOptions.h"

class Simulator
{
public:
    // Exit statuses.
    static constexpr int kOk = 0;
    // A run failed, or a replay did not end where its record says.
    static constexpr int kRunFailed = 1;
    // The command line, the level, the mode or the replay file is wrong.
    static constexpr int kBadInput = 2;

    explicit Simulator(SimulatorOptions options) : _options(std::move(options)) {}
    int run();

private:
    bool loadReplay();
    bool checkLevel();
    bool playRuns();
    void progress(size_t finished) const;
    int report() const;
    int checkReplay() const;
    int fail(const std::string& message) const;

    SimulatorOptions _options;
    BattleRecord _replay;
    std::vector<RunResult> _results;
    std::vector<std::string> _errors;
    double _elapsedMs = 0;
    bool _progressShown = false;
};
