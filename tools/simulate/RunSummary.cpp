/*
 * Reduces a batch of results to averages, extremes and speeds once, in the constructor; the text
 * and JSON methods only format the stored figures. Failed and unfinished runs count in every
 * average like the others, so they lower the win rate.
 */
#include "tools/simulate/RunSummary.h"

#include <algorithm>
#include <cstdio>

RunSummary::RunSummary(const std::vector<RunResult>& results, double elapsedMs) : _runs(results.size())
{
    // An empty batch keeps every figure at zero; going on would divide by zero and read the first
    // element of an empty vector.
    if (results.empty())
        return;
    double battle = 0;
    double wall = 0;
    int wins = 0;
    for (const RunResult& result : results)
    {
        wins += result.outcome == RunResult::Outcome::won ? 1 : 0;
        // The clamp keeps the index inside the four counters.
        ++_stars[std::clamp(result.stars, 0, 3)];
        _meanStars += result.stars;
        battle += result.battleSeconds;
        wall += result.wallMs / 1000;
    }
    _winRate = static_cast<double>(wins) / static_cast<double>(_runs);
    _meanStars /= static_cast<double>(_runs);
    _lives = range(results, &RunResult::lives);
    _spent = range(results, &RunResult::spent);
    _waves = range(results, &RunResult::waves);
    // Two runs of 600 battle seconds that take 2 seconds each give 1200 / 4 = 300 times real time
    // per run.
    _speed = wall > 0 ? battle / wall : 0;
    // If those two runs went side by side and the batch took 2 seconds, this gives 1200 / 2 = 600,
    // so it shows the gain from parallel jobs.
    _throughput = elapsedMs > 0 ? battle / (elapsedMs / 1000) : 0;
}

// Needs at least one result. The extremes start from the first value, not from zero, or a minimum
// above zero would be lost: lives 3, 10 and 5 give mean 6, min 3 and max 10.
RunSummary::Range RunSummary::range(const std::vector<RunResult>& results, int RunResult::*field)
{
    Range range{0, results.front().*field, results.front().*field};
    for (const RunResult& result : results)
    {
        range.mean += result.*field;
        range.min = std::min(range.min, result.*field);
        range.max = std::max(range.max, result.*field);
    }
    range.mean /= static_cast<double>(results.size());
    return range;
}

std::string RunSummary::rangeText(const char* name, const Range& range)
{
    char text[128];
    std::snprintf(text, sizeof text, "%s: mean %.1f, min %d, max %d\n", name, range.mean, range.min, range.max);
    return text;
}

std::string RunSummary::rangeJson(const char* name, const Range& range)
{
    char text[128];
    std::snprintf(text, sizeof text, "\"%s\":{\"mean\":%.3f,\"min\":%d,\"max\":%d}", name, range.mean, range.min,
                  range.max);
    return text;
}

std::string RunSummary::text() const
{
    char head[256];
    std::snprintf(head, sizeof head,
                  "runs: %zu, won: %.1f %%\nstars: 0: %d, 1: %d, 2: %d, 3: %d (mean %.2f)\n", _runs,
                  _winRate * 100, _stars[0], _stars[1], _stars[2], _stars[3], _meanStars);
    char speed[160];
    std::snprintf(speed, sizeof speed, "speed: %.0fx real time per run, %.0fx for the batch\n", _speed,
                  _throughput);
    return head + rangeText("lives left", _lives) + rangeText("money spent", _spent) +
           rangeText("waves finished", _waves) + speed;
}

std::string RunSummary::json() const
{
    char head[256];
    // The rate stays a fraction here while the text shows a percentage: three wins in four runs
    // print as 0.7500 and as 75.0 %.
    std::snprintf(head, sizeof head,
                  "{\"runs\":%zu,\"win_rate\":%.4f,\"stars\":[%d,%d,%d,%d],\"mean_stars\":%.4f,", _runs, _winRate,
                  _stars[0], _stars[1], _stars[2], _stars[3], _meanStars);
    char speed[128];
    // This piece starts with the comma after the last range and closes the brace that the head
    // opened.
    std::snprintf(speed, sizeof speed, ",\"speed\":%.1f,\"batch_speed\":%.1f}", _speed, _throughput);
    return head + rangeJson("lives", _lives) + "," + rangeJson("spent", _spent) + "," +
           rangeJson("waves", _waves) + speed;
}
