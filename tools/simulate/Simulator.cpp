/*
 * Takes parsed options through a whole simulation and returns the exit status. The order matters:
 * a replay first overrides level, mode and seed, then the content is loaded, the level is checked
 * against it, and only then are children forked, so that they inherit the loaded content. Results
 * come back in any order, are stored by run index and are printed after the last run. A replay
 * passes only if it also ends in the recorded state.
 */
#include "tools/simulate/Simulator.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/base/Log.h"
#include "tools/simulate/BattleRun.h"
#include "tools/simulate/ForkPool.h"
#include "tools/simulate/RunSummary.h"
#include "tools/simulate/SimulatorContent.h"

#ifndef TD_DEFAULT_RESOURCES
// Used when the build defines no path; being relative, it is looked up from the working directory.
#define TD_DEFAULT_RESOURCES "resources"
#endif

namespace
{
const int kProgressWidth = 40;
}  // namespace

// Returns the status for bad input, so run can return the call directly; the bool methods discard
// it with a comma and return false.
int Simulator::fail(const std::string& message) const
{
    std::fprintf(stderr, "td_simulate: %s\n", message.c_str());
    return kBadInput;
}

int Simulator::run()
{
    // An empty sink drops the engine's log unless --verbose is given; the children inherit it
    // through fork.
    if (!_options.verbose)
        engine::setLogSink([](const std::string&) {});
    if (!_options.replay.empty() && !loadReplay())
        return kBadInput;
    // Must outlive playRuns, because its destructor deletes the scratch folder that the children's
    // player record uses. A child never returns to this function, so only the parent deletes the
    // folder.
    SimulatorContent content;
    std::string error;
    if (!content.prepare(_options.resources.empty() ? TD_DEFAULT_RESOURCES : _options.resources, _options.lab,
                         error))
        return fail(error);
    // Has to follow prepare, which sets the resource root where the level files are looked up.
    if (!checkLevel())
        return kBadInput;
    if (!playRuns())
        return kRunFailed;
    return report();
}

bool Simulator::loadReplay()
{
    std::ifstream in(_options.replay, std::ios::binary);
    if (!in)
        return fail(_options.replay + ": cannot be read"), false;
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!BattleRecord::parse(text.str(), _replay, error))
        return fail(_options.replay + ": " + error), false;
    // The option counts levels from 1 and the record from 0, so --level 5 agrees with a record of
    // level 4. A level that was not given is never a conflict.
    if (_options.levelGiven && _options.level != _replay.level + 1)
        return fail(_options.replay + ": the record is of level " + std::to_string(_replay.level + 1) +
                    ", not of level " + std::to_string(_options.level)),
               false;
    if (_options.modeGiven && _options.mode != _replay.mode)
        return fail(_options.replay + ": the record is of mode " + gameModeWord(_replay.mode) + ", not " +
                    gameModeWord(_options.mode)),
               false;
    // From here the options describe the recorded battle, so the level check and the job need no
    // special case. A replay is a single run with index 0, so it gets exactly the recorded seed.
    _options.level = _replay.level + 1;
    _options.mode = _replay.mode;
    _options.firstSeed = _replay.seed;
    return true;
}

bool Simulator::checkLevel()
{
    if (SimulatorContent::levelExists(_options.level - 1, _options.mode))
        return true;
    fail("level " + std::to_string(_options.level) + " does not exist for mode " + gameModeWord(_options.mode) +
         (_options.replay.empty() ? "" : " (named by " + _options.replay + ")"));
    return false;
}

bool Simulator::playRuns()
{
    const size_t count = static_cast<size_t>(_options.seeds);
    // hardware_concurrency may return 0 when the count is unknown, and at least one job is needed.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int jobs = _options.jobs > 0 ? _options.jobs : cores;
    // Sized before the first run so that each result can be stored at its own index, whatever
    // order the children end in.
    _results.assign(count, RunResult());
    _errors.assign(count, std::string());
    size_t finished = 0;
    // Runs in the child on its copy of this object. Whatever it changes is lost there, except the
    // returned result and the error text.
    const auto job = [this](size_t index, std::string& error) {
        BattleRun::Setup setup;
        setup.level = _options.level - 1;
        setup.mode = _options.mode;
        // Seeds are consecutive: with a first seed of 100, index 2 plays seed 102, whatever the
        // number of jobs.
        setup.seed = _options.firstSeed + static_cast<int64_t>(index);
        setup.policy = _options.policy(setup.seed);
        setup.replay = _options.replay.empty() ? nullptr : &_replay;
        setup.recordPath = _options.record;
        setup.maxSeconds = _options.maxSeconds;
        return BattleRun::play(setup, error);
    };
    // Runs in the parent, one call at a time from the pool's loop, so the vectors and the counter
    // need no lock.
    const auto done = [&](size_t index, const RunResult& result, const std::string& error) {
        _results[index] = result;
        _errors[index] = error;
        progress(++finished);
    };
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    const bool ok = ForkPool::run(count, jobs, job, done, error);
    _elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // The progress bar leaves the cursor on its own line; without this the next message would be
    // joined to it.
    if (_progressShown)
        std::fprintf(stderr, "\n");
    if (!ok)
        std::fprintf(stderr, "td_simulate: %s\n", error.c_str());
    return ok;
}

void Simulator::progress(size_t finished) const
{
    // A single run needs no bar, and carriage returns would clutter a redirected error stream.
    if (_options.seeds < 2 || !isatty(STDERR_FILENO))
        return;
    // Integer division rounds down: 3 of 8 runs fill 3 * 40 / 8 = 15 places and leave 25 dots. The
    // bar is full only when every run has finished.
    const int filled = static_cast<int>(finished * kProgressWidth / _results.size());
    std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kProgressWidth - filled), '.').c_str(), finished, _results.size());
    std::fflush(stderr);
    const_cast<Simulator*>(this)->_progressShown = true;
}

int Simulator::report() const
{
    int status = kOk;
    for (size_t i = 0; i < _results.size(); ++i)
    {
        // Results go to standard output and errors to standard error, so the output can be piped
        // on without messages mixed in.
        std::printf("%s\n", _options.json ? _results[i].json().c_str() : _results[i].line().c_str());
        if (!_errors[i].empty())
        {
            std::fprintf(stderr, "td_simulate: seed %lld: %s\n", static_cast<long long>(_results[i].seed),
                         _errors[i].c_str());
            status = kRunFailed;
        }
    }
    if (_results.size() > 1)
    {
        const RunSummary summary(_results, _elapsedMs);
        // The JSON summary has no newline of its own, while the text summary already ends in one.
        std::printf("%s%s", _options.json ? summary.json().c_str() : summary.text().c_str(),
                    _options.json ? "\n" : "");
    }
    // A run that reported an error keeps its failure status and is not compared with the record.
    return status == kOk && !_options.replay.empty() ? checkReplay() : status;
}

int Simulator::checkReplay() const
{
    const RunResult& result = _results.front();
    // Both must match: the same hash after a different number of steps still counts as a
    // divergence.
    if (result.hash == _replay.hash && result.steps == _replay.steps)
        return kOk;
    std::fprintf(stderr,
                 "td_simulate: %s: the replay ended after %llu steps in hash %016llx; the record says %llu steps "
                 "and %016llx\n",
                 _options.replay.c_str(), static_cast<unsigned long long>(result.steps),
                 static_cast<unsigned long long>(result.hash), static_cast<unsigned long long>(_replay.steps),
                 static_cast<unsigned long long>(_replay.hash));
    return kRunFailed;
}
