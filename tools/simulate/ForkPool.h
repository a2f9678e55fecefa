#pragma once
// Runs jobs in child processes, a few at a time: each child starts as a copy of this process (its
// loaded content and singletons), runs one job and sends its result back through a pipe. No board or
// singleton is shared between two runs.
#include <cstddef>
#include <functional>
#include <string>

#include "tools/simulate/RunResult.h"

class ForkPool
{
public:
    // Runs in the child; `error` goes back with the result.
    using Job = std::function<RunResult(size_t index, std::string& error)>;
    // Runs in this process as each child ends, in the order they end.
    using Done = std::function<void(size_t index, const RunResult& result, const std::string& error)>;

    // False with the reason when a child cannot be made or ends without a result.
    static bool run(size_t count, int jobs, const Job& job, const Done& done, std::string& error);
};
