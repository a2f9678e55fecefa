#pragma once
// Prints the usual benchmark table (aggregates of the repetitions), then lines comparing runs with each
// other: our code against its plain-code floor, and a size against half of it, by the median of the
// repetitions and by their fastest (which a busy machine disturbs least).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace td::bench
{

struct Ratio
{
    std::string label;
    std::string measured;  // benchmark names as printed, e.g. "BM_LoadWide/2000"
    std::string floor;
    double limit = 0.0;  // the goal: at most this ratio; 0 when there is none
};

class RatioReport : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // Real time per iteration in nanoseconds, by name (median, or fastest, of the repetitions); -1 when
    // the run is unknown.
    double nanoseconds(const std::string& name, bool fastest = false) const;
    // A user counter of the run (of its last repetition); -1 when unknown.
    double counter(const std::string& name, const std::string& counter) const;
    // Prints each ratio with its goal; false when one misses its goal.
    bool printRatios(const std::vector<Ratio>& ratios) const;

private:
    struct Seen
    {
        std::vector<double> nanoseconds;
        std::map<std::string, double> counters;
    };
    std::map<std::string, Seen> _seen;
};

// Runs the benchmarks of this binary with the report and prints the ratios. Repetitions default to 3,
// unless given on the command line. `after`, when given, may print more from the report.
int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios,
                  const std::function<void(const RatioReport&)>& after = {});

}  // namespace td::bench
