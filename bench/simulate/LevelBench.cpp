// bench_level: the shipped levels played headless to their end by the automatic player, as td_simulate
// plays one seed (loading included), with the battle's speed as a multiple of real time. The goal on the
// development machine: at least 2,000 times real time on the first level.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "tools/simulate/BattleRun.h"
#include "tools/simulate/SimulatorContent.h"

namespace
{

const double kSpeedGoal = 2000;
double g_firstLevelSpeed = 0;

void BM_PlayLevel(benchmark::State& state)
{
    BattleRun::Setup setup;
    setup.level = static_cast<int>(state.range(0));
    setup.policy.immortal = true;
    double battleSeconds = 0;
    int64_t seed = 1;
    for (auto _ : state)
    {
        setup.seed = seed;
        setup.policy.seed = seed++;
        std::string error;
        const RunResult result = BattleRun::play(setup, error);
        if (!error.empty())
        {
            state.SkipWithError(error.c_str());
            return;
        }
        battleSeconds += result.battleSeconds;
    }
    state.counters["x_real_time"] =
        benchmark::Counter(battleSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayLevel)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Remembers the first level's speed for the verdict.
class SpeedReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.benchmark_name() == "BM_PlayLevel/0/real_time" && run.counters.count("x_real_time"))
                g_firstLevelSpeed = run.counters.at("x_real_time");
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    engine::setLogSink([](const std::string&) {});
    SimulatorContent content;
    std::string error;
    if (!content.prepare(TD_RESOURCES, 3, error))
    {
        std::fprintf(stderr, "bench_level: %s\n", error.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    SpeedReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("first level: %.0fx real time (goal: at least %.0fx) %s\n", g_firstLevelSpeed, kSpeedGoal,
                g_firstLevelSpeed >= kSpeedGoal ? "ok" : "MISSED");
    return 0;
}
