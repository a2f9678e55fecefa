#pragma once
// The figures over a batch of runs: win rate, stars, lives left, money spent and waves (mean, min,
// max), and the speed of the simulation as a multiple of real time.
#include <string>
#include <vector>

#include "tools/simulate/RunResult.h"

class RunSummary
{
public:
    // `elapsedMs`: the wall-clock time of the whole batch.
    RunSummary(const std::vector<RunResult>& results, double elapsedMs);
    std::string text() const;
    std::string json() const;
    double winRate() const { return _winRate; }

private:
    struct Range
    {
        double mean = 0;
        int min = 0;
        int max = 0;
    };
    static Range range(const std::vector<RunResult>& results, int RunResult::*field);
    static std::string rangeText(const char* name, const Range& range);
    static std::string rangeJson(const char* name, const Range& range);

    size_t _runs = 0;
    double _winRate = 0;
    int _stars[4] = {0, 0, 0, 0};
    double _meanStars = 0;
    Range _lives;
    Range _spent;
    Range _waves;
    // Battle time over the runs' own wall-clock time, and over the batch's.
    double _speed = 0;
    double _throughput = 0;
};
