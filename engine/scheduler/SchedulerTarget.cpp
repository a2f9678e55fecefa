#include "engine/scheduler/SchedulerTarget.h"

#include <atomic>

namespace engine
{

static std::atomic<uint64_t> g_nextSchedulerId{1};

// Each thread takes its ids in blocks: unique all the same, without an atomic step per node built.
static uint64_t nextSchedulerId()
{
    constexpr uint64_t kBlock = 1024;
    thread_local uint64_t next = 0, end = 0;
    if (next == end)
    {
        next = g_nextSchedulerId.fetch_add(kBlock, std::memory_order_relaxed);
        end = next + kBlock;
    }
    return next++;
}

SchedulerTarget::SchedulerTarget() : _schedulerId(nextSchedulerId()) {}

}  // namespace engine
