#pragma once
// What the scheduler knows a target by: a serial number that is never given twice, so an object that
// dies with a paused entry cannot hand it to the next object built at its address, and the slot the
// scheduler keeps for it, so a call finds the target's state without a search. Nodes are targets; any
// other object that schedules derives from this too (or holds one). A copy is a new target.
#include <cstdint>

namespace engine
{

class SchedulerTarget
{
public:
    SchedulerTarget();
    SchedulerTarget(const SchedulerTarget&) : SchedulerTarget() {}
    SchedulerTarget& operator=(const SchedulerTarget&) { return *this; }

    uint64_t getSchedulerId() const { return _schedulerId; }

private:
    friend class Scheduler;
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    uint64_t _schedulerId;
    // The entry in the scheduler that saw this target last; checked against the id before use.
    mutable uint32_t _schedulerSlot = kNoSlot;
};

}  // namespace engine
