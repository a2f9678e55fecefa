#pragma once
// Per-frame updates and keyed timers of targets (nodes, or any object that is a SchedulerTarget).
//
// Timing reference: a timer with interval i and delay d first fires once d seconds have passed
// (i when d is 0), then every i seconds; `repeat` is the number of calls after the first, so a
// one-shot timer has repeat 0. Interval 0 fires once per frame. Several intervals that elapse within
// one long frame each fire (with dt = the interval), up to the remaining repeat count.
// Per-frame updates run before timers, in ascending priority, then in order of scheduling.
// Changes made from inside a callback take effect at once for removals and at the next frame for
// additions. `paused` applies to a target the scheduler does not know yet; a known target keeps its
// paused state until resumeTarget.
// Timers of all targets run in the order they were scheduled. Scheduling, removing, pausing and
// resuming take time independent of how many other targets there are.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/ChunkedPool.h"
#include "engine/scheduler/SchedulerTarget.h"

namespace engine
{

inline constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

using SchedulerFunc = std::function<void(float)>;

class Scheduler
{
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void schedule(const SchedulerFunc& callback, const SchedulerTarget* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    // Forever, no delay.
    void schedule(const SchedulerFunc& callback, const SchedulerTarget* target, float interval, bool paused,
                  const std::string& key);
    void scheduleOnce(const SchedulerFunc& callback, const SchedulerTarget* target, float delay,
                      const std::string& key);
    void unschedule(const std::string& key, const SchedulerTarget* target);
    bool isScheduled(const std::string& key, const SchedulerTarget* target) const;
    // By the target's id, which stays meaningful after the target is gone.
    bool isScheduled(const std::string& key, uint64_t targetId) const;

    // One per-frame callback per target; scheduling again replaces it.
    void scheduleUpdate(const SchedulerFunc& callback, const SchedulerTarget* target, int priority, bool paused);
    void unscheduleUpdate(const SchedulerTarget* target);
    bool isUpdateScheduled(const SchedulerTarget* target) const;

    // Timers and the per-frame update of the target.
    void unscheduleAllForTarget(const SchedulerTarget* target);
    void unscheduleAll();

    void pauseTarget(const SchedulerTarget* target);
    void resumeTarget(const SchedulerTarget* target);
    bool isTargetPaused(const SchedulerTarget* target) const;

    // Scales every dt the scheduler hands out (the fast battle mode sets 2).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void update(float dt);

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    struct Timer;
    struct Update;
    struct Entry;
    // A list threaded through a pool by index, in order of scheduling.
    struct List
    {
        uint32_t head = kNone;
        uint32_t tail = kNone;
    };

    uint32_t findSlot(const SchedulerTarget* target) const;
    uint32_t slotFor(const SchedulerTarget* target, bool paused);
    const Entry* findEntry(const SchedulerTarget* target) const;
    uint32_t liveTimer(const Entry& entry, const std::string& key) const;
    void removeTimer(uint32_t index);
    void removeUpdate(uint32_t index);
    void freeTimer(uint32_t index);
    void freeUpdate(uint32_t index);
    void setPaused(uint32_t slot, bool paused);
    void releaseIfUnused(uint32_t slot);
    void runUpdates(float dt, uint64_t last);
    void runTimers(float dt, uint32_t last);
    void runTimer(uint32_t index, float dt);
    void freeRemoved();
    template <class Pool>
    static void link(Pool& pool, List& list, uint32_t index);
    template <class Pool>
    static void unlink(Pool& pool, List& list, uint32_t index);

    // Pools whose items keep their place while callbacks run; freed items are reused.
    ChunkedPool<Timer> _timers;
    ChunkedPool<Update> _updates;
    ChunkedPool<Entry> _entries;
    std::vector<std::string> _timerKeys;  // by timer index
    List _timerOrder;
    std::map<int, List> _updateOrder;  // by priority
    // Items removed during a pass, unlinked once it ends.
    std::vector<uint32_t> _removedTimers, _removedUpdates;
    // Entries by target id, for a target whose slot belongs to another scheduler.
    std::unordered_map<uint64_t, uint32_t> _slots;
    float _timeScale = 1.f;
    int _updating = 0;
    uint64_t _sequence = 0;
};

}  // namespace engine
