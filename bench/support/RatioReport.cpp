/*
 * Gathers benchmark results as they are reported and compares them afterwards. ReportRuns stores
 * the times and counters of single runs in _seen and leaves the printing of the table to
 * ConsoleReporter; printRatios later looks the times up again through nanoseconds. runWithRatios
 * keeps the needed order: set up the library, run the benchmarks, print the ratios, then call the
 * caller's function.
 */
#include "bench/support/RatioReport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace td::bench
{

void RatioReport::ReportRuns(const std::vector<Run>& runs)
{
    std::vector<Run> shown;
    for (const Run& run : runs)
    {
        if (run.run_type == Run::RT_Aggregate)
        {
            shown.push_back(run);
            continue;
        }
        // The run name carries no aggregate suffix, so the repetitions of a benchmark gather under
        // one key.
        Seen& seen = _seen[run.run_name.str()];
        // The adjusted time is per iteration in the run's own unit, and the multiplier is the
        // number of those units in a second: 2 ms becomes 2 * 1e9 / 1e3 = 2,000,000 ns.
        seen.nanoseconds.push_back(run.GetAdjustedRealTime() * 1e9 /
                                   benchmark::GetTimeUnitMultiplier(run.time_unit));
        for (const auto& [name, value] : run.counters)
            seen.counters[name] = value.value;
    }
    // Without repetitions there are no aggregates: show the run itself.
    ConsoleReporter::ReportRuns(shown.empty() ? runs : shown);
}

double RatioReport::nanoseconds(const std::string& name, bool fastest) const
{
    auto found = _seen.find(name);
    if (found == _seen.end() || found->second.nanoseconds.empty())
        return -1.0;
    // Sorts a copy, since the method is const and _seen keeps the order of the repetitions.
    std::vector<double> times = found->second.nanoseconds;
    std::sort(times.begin(), times.end());
    // An even count takes the upper of the two middle values: of four times, the third smallest.
    return fastest ? times.front() : times[times.size() / 2];
}

double RatioReport::counter(const std::string& name, const std::string& counter) const
{
    auto found = _seen.find(name);
    if (found == _seen.end())
        return -1.0;
    auto value = found->second.counters.find(counter);
    return value == found->second.counters.end() ? -1.0 : value->second;
}

bool RatioReport::printRatios(const std::vector<Ratio>& ratios) const
{
    bool met = true;
    std::printf("\n%-50s %10s %10s %7s %7s  %s\n", "comparison (median; fastest)", "measured", "floor", "ratio",
                "fastest", "goal");
    for (const Ratio& ratio : ratios)
    {
        const double measured = nanoseconds(ratio.measured), floor = nanoseconds(ratio.floor);
        // A pair with an unknown run, for example one left out by a filter, is skipped and does
        // not count as a missed goal. The test on floor also prevents a division by zero.
        if (measured < 0 || floor <= 0)
            continue;
        const double value = measured / floor;
        const double best = nanoseconds(ratio.measured, true) / nanoseconds(ratio.floor, true);
        // Only the median ratio decides: 300 us against 200 us gives 1.50, which meets a limit of
        // 1.60 whatever the fastest ratio says.
        const bool ok = ratio.limit <= 0 || value <= ratio.limit;
        met = met && ok;
        char goal[32] = "";
        if (ratio.limit > 0)
            std::snprintf(goal, sizeof goal, "<= %.2f %s", ratio.limit, ok ? "met" : "MISSED");
        std::printf("%-50s %8.1fus %8.1fus %7.2f %7.2f  %s\n", ratio.label.c_str(), measured / 1e3, floor / 1e3,
                    value, best, goal);
    }
    return met;
}

int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios,
                  const std::function<void(const RatioReport&)>& after)
{
    std::vector<char*> args(argv, argv + argc);
    bool repetitionsGiven = false;
    // Compares just the 23 characters of the option's name, so any value after it counts as given.
    for (int i = 1; i < argc; ++i)
        repetitionsGiven = repetitionsGiven || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    // Initialize takes char pointers, so this is a writable array, and static storage keeps it
    // valid after this function returns.
    static char repetitions[] = "--benchmark_repetitions=3";
    if (!repetitionsGiven)
        args.push_back(repetitions);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReport report;
    benchmark::RunSpecifiedBenchmarks(&report);
    report.printRatios(ratios);
    if (after)
        after(report);
    benchmark::Shutdown();
    // A missed goal shows in the printed lines only; the exit code does not depend on it.
    return 0;
}

}  // namespace td::bench
