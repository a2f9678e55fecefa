#pragma once
// Per-frame updates and keyed timers. Targets are any object address (nodes or not).
//
// Timing reference: a timer with interval i and delay d first fires once d seconds have passed
// (i when d is 0), then every i seconds; `repeat` is the number of calls after the first, so a
// one-shot timer has repeat 0. Interval 0 fires once per frame. Several intervals that elapse within
// one long frame each fire (with dt = the interval), up to the remaining repeat count.
// Per-frame updates run before timers, in ascending priority, then in order of scheduling.
// Changes made from inside a callback take effect at once for removals and at the next frame for
// additions. `paused` applies to a target the scheduler does not know yet; a known target keeps its
// paused state until resumeTarget.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

inline constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

using SchedulerFunc = std::function<void(float)>;

class Scheduler
{
public:
    Scheduler();
    ~Scheduler();

    void schedule(const SchedulerFunc& callback, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    // Forever, no delay.
    void schedule(const SchedulerFunc& callback, const void* target, float interval, bool paused,
                  const std::string& key);
    void scheduleOnce(const SchedulerFunc& callback, const void* target, float delay, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // One per-frame callback per target; scheduling again replaces it.
    void scheduleUpdate(const SchedulerFunc& callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    // Timers and the per-frame update of the target.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Scales every dt the scheduler hands out (the fast battle mode sets 2).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void update(float dt);

private:
    struct Timer;
    struct Update;
    struct TargetEntry;
    TargetEntry& entry(const void* target);
    const TargetEntry* findEntry(const void* target) const;
    void runTimer(Timer& timer, float dt);
    void purge();

    std::map<const void*, std::unique_ptr<TargetEntry>> _targets;
    std::vector<std::unique_ptr<Update>> _updates;
    float _timeScale = 1.f;
    int _updating = 0;
    uint64_t _sequence = 0;
};

}  // namespace engine
