#include "engine/scheduler/Scheduler.h"

#include <algorithm>

#include "engine/base/Assert.h"

namespace engine
{

struct Scheduler::Timer
{
    SchedulerFunc callback;
    std::string key;
    float interval = 0.f;
    float delay = 0.f;
    unsigned repeat = 0;  // calls left after the next one; kRepeatForever: endless
    float elapsed = 0.f;
    bool started = false;  // the delay has passed
    bool removed = false;
    uint64_t sequence = 0;
};

struct Scheduler::Update
{
    SchedulerFunc callback;
    const void* target = nullptr;
    int priority = 0;
    uint64_t sequence = 0;
    bool removed = false;
};

struct Scheduler::TargetEntry
{
    std::vector<std::unique_ptr<Timer>> timers;
    Update* update = nullptr;
    bool paused = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::TargetEntry& Scheduler::entry(const void* target)
{
    auto& slot = _targets[target];
    if (!slot)
        slot = std::make_unique<TargetEntry>();
    return *slot;
}

const Scheduler::TargetEntry* Scheduler::findEntry(const void* target) const
{
    auto it = _targets.find(target);
    return it == _targets.end() ? nullptr : it->second.get();
}

void Scheduler::schedule(const SchedulerFunc& callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key)
{
    TD_ASSERT(callback != nullptr);
    TD_ASSERT(target != nullptr);
    bool known = _targets.count(target) > 0;
    TargetEntry& e = entry(target);
    if (!known)
        e.paused = paused;
    for (auto& timer : e.timers)
    {
        if (!timer->removed && timer->key == key)
        {
            // Rescheduling a key only changes its interval, as long as it is alive.
            timer->interval = interval;
            return;
        }
    }
    auto timer = std::make_unique<Timer>();
    timer->callback = callback;
    timer->key = key;
    timer->interval = std::max(0.f, interval);
    timer->delay = std::max(0.f, delay);
    timer->repeat = repeat;
    timer->sequence = ++_sequence;
    e.timers.push_back(std::move(timer));
}

void Scheduler::schedule(const SchedulerFunc& callback, const void* target, float interval, bool paused,
                         const std::string& key)
{
    schedule(callback, target, interval, kRepeatForever, 0.f, paused, key);
}

void Scheduler::scheduleOnce(const SchedulerFunc& callback, const void* target, float delay,
                             const std::string& key)
{
    schedule(callback, target, 0.f, 0, delay, false, key);
}

void Scheduler::unschedule(const std::string& key, const void* target)
{
    auto it = _targets.find(target);
    if (it == _targets.end())
        return;
    for (auto& timer : it->second->timers)
        if (timer->key == key)
            timer->removed = true;
    if (!_updating)
        purge();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const
{
    const TargetEntry* e = findEntry(target);
    if (!e)
        return false;
    for (auto& timer : e->timers)
        if (!timer->removed && timer->key == key)
            return true;
    return false;
}

void Scheduler::scheduleUpdate(const SchedulerFunc& callback, const void* target, int priority, bool paused)
{
    TD_ASSERT(callback != nullptr);
    TD_ASSERT(target != nullptr);
    bool known = _targets.count(target) > 0;
    TargetEntry& e = entry(target);
    if (!known)
        e.paused = paused;
    if (e.update)
        e.update->removed = true;
    auto update = std::make_unique<Update>();
    update->callback = callback;
    update->target = target;
    update->priority = priority;
    update->sequence = ++_sequence;
    e.update = update.get();
    _updates.push_back(std::move(update));
    std::stable_sort(_updates.begin(), _updates.end(),
                     [](const auto& a, const auto& b) { return a->priority < b->priority; });
    if (!_updating)
        purge();
}

void Scheduler::unscheduleUpdate(const void* target)
{
    auto it = _targets.find(target);
    if (it == _targets.end() || !it->second->update)
        return;
    it->second->update->removed = true;
    it->second->update = nullptr;
    if (!_updating)
        purge();
}

bool Scheduler::isUpdateScheduled(const void* target) const
{
    const TargetEntry* e = findEntry(target);
    return e && e->update;
}

void Scheduler::unscheduleAllForTarget(const void* target)
{
    auto it = _targets.find(target);
    if (it == _targets.end())
        return;
    for (auto& timer : it->second->timers)
        timer->removed = true;
    if (it->second->update)
        it->second->update->removed = true;
    it->second->update = nullptr;
    it->second->paused = false;
    if (!_updating)
        purge();
}

void Scheduler::unscheduleAll()
{
    for (auto& [target, e] : _targets)
    {
        for (auto& timer : e->timers)
            timer->removed = true;
        e->update = nullptr;
    }
    for (auto& update : _updates)
        update->removed = true;
    if (!_updating)
        purge();
}

void Scheduler::pauseTarget(const void* target)
{
    entry(target).paused = true;
}

void Scheduler::resumeTarget(const void* target)
{
    auto it = _targets.find(target);
    if (it == _targets.end())
        return;
    it->second->paused = false;
    if (!_updating)
        purge();
}

bool Scheduler::isTargetPaused(const void* target) const
{
    const TargetEntry* e = findEntry(target);
    return e && e->paused;
}

void Scheduler::runTimer(Timer& timer, float dt)
{
    timer.elapsed += dt;
    if (!timer.started)
    {
        float wait = timer.delay > 0.f ? timer.delay : timer.interval;
        if (timer.elapsed < wait)
            return;
        timer.started = true;
        timer.elapsed -= wait;
        float passed = timer.delay > 0.f ? timer.delay : (timer.interval > 0.f ? timer.interval : dt);
        timer.callback(passed);
        if (timer.removed)
            return;
        if (timer.repeat == 0)
        {
            timer.removed = true;
            return;
        }
        if (timer.repeat != kRepeatForever)
            --timer.repeat;
        if (timer.interval <= 0.f)
            return;
    }
    if (timer.interval <= 0.f)
    {
        timer.elapsed = 0.f;
        timer.callback(dt);
        if (!timer.removed && timer.repeat != kRepeatForever && timer.repeat-- == 0)
            timer.removed = true;
        return;
    }
    while (timer.elapsed >= timer.interval && !timer.removed)
    {
        timer.elapsed -= timer.interval;
        timer.callback(timer.interval);
        if (timer.removed)
            return;
        if (timer.repeat == 0)
        {
            timer.removed = true;
            return;
        }
        if (timer.repeat != kRepeatForever)
            --timer.repeat;
    }
}

void Scheduler::update(float dt)
{
    dt *= _timeScale;
    ++_updating;
    // Updates scheduled during this pass start next frame.
    size_t count = _updates.size();
    std::vector<Update*> updates;
    updates.reserve(count);
    for (auto& update : _updates)
        updates.push_back(update.get());
    for (Update* update : updates)
    {
        if (update->removed)
            continue;
        const TargetEntry* e = findEntry(update->target);
        if (e && e->paused)
            continue;
        update->callback(dt);
    }
    // Timers in the order they were scheduled, target by target.
    std::vector<std::pair<const void*, Timer*>> timers;
    for (auto& [target, e] : _targets)
        for (auto& timer : e->timers)
            timers.emplace_back(target, timer.get());
    std::sort(timers.begin(), timers.end(),
              [](const auto& a, const auto& b) { return a.second->sequence < b.second->sequence; });
    for (auto& [target, timer] : timers)
    {
        if (timer->removed)
            continue;
        const TargetEntry* e = findEntry(target);
        if (!e || e->paused)
            continue;
        runTimer(*timer, dt);
    }
    --_updating;
    if (!_updating)
        purge();
}

void Scheduler::purge()
{
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const auto& u) { return u->removed; }),
                   _updates.end());
    for (auto it = _targets.begin(); it != _targets.end();)
    {
        auto& timers = it->second->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->removed; }),
                     timers.end());
        // A paused target keeps its entry so that later schedules start paused.
        if (timers.empty() && !it->second->update && !it->second->paused)
            it = _targets.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
