#include "engine/scheduler/SchedulerTarget.h"

#include <atomic>

namespace engine
{

static std::atomic<uint64_t> g_nextSchedulerId{1};

SchedulerTarget::SchedulerTarget() : _schedulerId(g_nextSchedulerId.fetch_add(1, std::memory_order_relaxed)) {}

}  // namespace engine
