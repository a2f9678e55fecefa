/*
 * Runs timers and per-frame updates from pooled items joined into lists by index. A target maps to
 * an entry slot that holds its live timers, its update and its paused state; slotFor creates it
 * and releaseIfUnused frees it once nothing needs it. During update() a removal only marks the
 * item and takes it off its entry, and freeRemoved unlinks it after the outermost pass, so the
 * loops can still follow `next` and a running callback keeps its storage. Additions go to the tail
 * and are held back from the pass under way.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/base/Assert.h"

namespace engine
{

// One cache line: all the frame loop reads of a timer. The key lives apart (_timerKeys), since only
// scheduling and removal compare it.
struct alignas(64) Scheduler::Timer
{
    SchedulerFunc callback;
    float interval = 0.f;
    float delay = 0.f;
    float elapsed = 0.f;
    unsigned repeat = 0;  // calls left after the next one; kRepeatForever: endless
    uint32_t slot = kNone;
    uint32_t prev = kNone;
    uint32_t next = kNone;
    bool started = false;  // the delay has passed
    bool removed = false;
    bool paused = false;  // a copy of the target's state, so the loop need not look at the target
};

struct Scheduler::Update
{
    SchedulerFunc callback;
    int priority = 0;
    bool removed = false;
    bool paused = false;  // as in Timer
    // Taken from a rising counter; a pass skips updates numbered above the counter's value at its
    // start.
    uint64_t sequence = 0;
    uint32_t slot = kNone;
    uint32_t prev = kNone;
    uint32_t next = kNone;
};

struct Scheduler::Entry
{
    uint64_t id = 0;  // 0: free
    bool paused = false;
    uint32_t update = kNone;
    std::vector<uint32_t> timers;  // live ones, by index
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Appends, as list order is calling order and runTimers takes the tail at the start of a pass as
// its end.
template <class Pool>
void Scheduler::link(Pool& pool, List& list, uint32_t index)
{
    auto& item = pool[index];
    item.prev = list.tail;
    item.next = kNone;
    if (list.tail == kNone)
        list.head = index;
    else
        pool[list.tail].next = index;
    list.tail = index;
}

template <class Pool>
void Scheduler::unlink(Pool& pool, List& list, uint32_t index)
{
    auto& item = pool[index];
    if (item.prev == kNone)
        list.head = item.next;
    else
        pool[item.prev].next = item.next;
    if (item.next == kNone)
        list.tail = item.prev;
    else
        pool[item.next].prev = item.prev;
    item.prev = item.next = kNone;
}

// --- targets ---------------------------------------------------------------------------------------------

uint32_t Scheduler::findSlot(const SchedulerTarget* target) const
{
    if (!target)
        return kNone;
    uint32_t slot = target->_schedulerSlot;
    // A target that no scheduler gave a slot to has no entry anywhere (a node that never scheduled).
    if (slot == SchedulerTarget::kNoSlot)
        return kNone;
    // The slot kept in the target is only a hint, since another scheduler may have overwritten it.
    // It counts when the entry there carries the target's id.
    if (slot < _entries.size() && _entries[slot].id == target->_schedulerId)
        return slot;
    auto found = _slots.find(target->_schedulerId);
    if (found == _slots.end())
        return kNone;
    target->_schedulerSlot = found->second;
    return found->second;
}

uint32_t Scheduler::slotFor(const SchedulerTarget* target, bool paused)
{
    TD_ASSERT(target != nullptr);
    uint32_t slot = findSlot(target);
    if (slot != kNone)
        return slot;
    slot = _entries.acquire();
    Entry& entry = _entries[slot];
    entry.id = target->_schedulerId;
    entry.paused = paused;
    _slots.emplace(entry.id, slot);
    target->_schedulerSlot = slot;
    return slot;
}

const Scheduler::Entry* Scheduler::findEntry(const SchedulerTarget* target) const
{
    uint32_t slot = findSlot(target);
    return slot == kNone ? nullptr : &_entries[slot];
}

// A paused target keeps its entry so that later schedules start paused. An entry released already (a
// timer's callback unscheduled it before the pass asks again) stays free, and is not freed twice.
void Scheduler::releaseIfUnused(uint32_t slot)
{
    Entry& entry = _entries[slot];
    if (!entry.timers.empty() || entry.update != kNone || entry.paused)
        return;
    auto owner = _slots.find(entry.id);
    if (owner == _slots.end() || owner->second != slot)
        return;
    _slots.erase(entry.id);
    _entries.release(slot);
}

// --- timers ----------------------------------------------------------------------------------------------

uint32_t Scheduler::liveTimer(const Entry& entry, const std::string& key) const
{
    for (uint32_t index : entry.timers)
        if (_timerKeys[index] == key)
            return index;
    return kNone;
}

void Scheduler::schedule(const SchedulerFunc& callback, const SchedulerTarget* target, float interval,
                         unsigned repeat, float delay, bool paused, const std::string& key)
{
    TD_ASSERT(callback != nullptr);
    uint32_t slot = slotFor(target, paused);
    // Searches live timers only, so a key unscheduled earlier in this pass gets a new timer rather
    // than reviving the marked one.
    if (uint32_t known = liveTimer(_entries[slot], key); known != kNone)
    {
        // Rescheduling a key only changes its interval, as long as it is alive.
        _timers[known].interval = interval;
        return;
    }
    uint32_t index = _timers.acquire();
    Timer& timer = _timers[index];
    timer.callback = callback;
    timer.interval = std::max(0.f, interval);
    timer.delay = std::max(0.f, delay);
    timer.repeat = repeat;
    timer.slot = slot;
    timer.paused = _entries[slot].paused;
    if (_timerKeys.size() <= index)
        _timerKeys.resize(index + 1);
    _timerKeys[index] = key;
    link(_timers, _timerOrder, index);
    _entries[slot].timers.push_back(index);
}

void Scheduler::schedule(const SchedulerFunc& callback, const SchedulerTarget* target, float interval, bool paused,
                         const std::string& key)
{
    schedule(callback, target, interval, kRepeatForever, 0.f, paused, key);
}

// Repeat 0 ends the timer after its first call. A delay of 0.5 calls back with 0.5; a delay of 0
// calls back on the timer's first pass with that frame's dt.
void Scheduler::scheduleOnce(const SchedulerFunc& callback, const SchedulerTarget* target, float delay,
                             const std::string& key)
{
    schedule(callback, target, 0.f, 0, delay, false, key);
}

// The timer leaves its target at once; it leaves the order (and its storage is reused) once no pass runs.
void Scheduler::removeTimer(uint32_t index)
{
    Timer& timer = _timers[index];
    if (timer.removed)
        return;
    timer.removed = true;
    // Taken off the entry even during a pass, so isScheduled is false at once and the same
    // callback can schedule the key again.
    std::erase(_entries[timer.slot].timers, index);
    if (_updating)
    {
        _removedTimers.push_back(index);
        return;
    }
    freeTimer(index);
}

void Scheduler::unschedule(const std::string& key, const SchedulerTarget* target)
{
    uint32_t slot = findSlot(target);
    if (slot == kNone)
        return;
    if (uint32_t index = liveTimer(_entries[slot], key); index != kNone)
        removeTimer(index);
    releaseIfUnused(slot);
}

bool Scheduler::isScheduled(const std::string& key, const SchedulerTarget* target) const
{
    const Entry* entry = findEntry(target);
    return entry && liveTimer(*entry, key) != kNone;
}

bool Scheduler::isScheduled(const std::string& key, uint64_t targetId) const
{
    auto found = _slots.find(targetId);
    return found != _slots.end() && liveTimer(_entries[found->second], key) != kNone;
}

// --- per-frame updates -------------------------------------------------------------------------------------

void Scheduler::scheduleUpdate(const SchedulerFunc& callback, const SchedulerTarget* target, int priority,
                               bool paused)
{
    TD_ASSERT(callback != nullptr);
    uint32_t slot = slotFor(target, paused);
    // removeUpdate does not release the entry, so the target's slot and paused state carry over to
    // the new update.
    if (_entries[slot].update != kNone)
        removeUpdate(_entries[slot].update);
    uint32_t index = _updates.acquire();
    Update& update = _updates[index];
    update.callback = callback;
    update.priority = priority;
    update.sequence = ++_sequence;
    update.slot = slot;
    update.paused = _entries[slot].paused;
    // operator[] makes the list for a new priority. This may happen while runUpdates walks the
    // map, as inserting into a std::map leaves its iterators valid.
    link(_updates, _updateOrder[priority], index);
    _entries[slot].update = index;
}

void Scheduler::removeUpdate(uint32_t index)
{
    Update& update = _updates[index];
    if (update.removed)
        return;
    update.removed = true;
    _entries[update.slot].update = kNone;
    if (_updating)
    {
        _removedUpdates.push_back(index);
        return;
    }
    freeUpdate(index);
}

void Scheduler::unscheduleUpdate(const SchedulerTarget* target)
{
    uint32_t slot = findSlot(target);
    if (slot == kNone || _entries[slot].update == kNone)
        return;
    removeUpdate(_entries[slot].update);
    releaseIfUnused(slot);
}

bool Scheduler::isUpdateScheduled(const SchedulerTarget* target) const
{
    const Entry* entry = findEntry(target);
    return entry && entry->update != kNone;
}

// --- whole targets -------------------------------------------------------------------------------------------

void Scheduler::unscheduleAllForTarget(const SchedulerTarget* target)
{
    uint32_t slot = findSlot(target);
    if (slot == kNone)
        return;
    // removeTimer erases the index from this same vector, so the loop takes the back until none is
    // left instead of iterating over it.
    while (!_entries[slot].timers.empty())
        removeTimer(_entries[slot].timers.back());
    if (_entries[slot].update != kNone)
        removeUpdate(_entries[slot].update);
    // Cleared so that the entry can be freed; a later schedule then goes by its own `paused`
    // argument again.
    _entries[slot].paused = false;
    releaseIfUnused(slot);
}

// Unlike unscheduleAllForTarget, this leaves the paused flags set, so the entries of paused
// targets stay, empty.
void Scheduler::unscheduleAll()
{
    for (uint32_t slot = 0; slot < _entries.size(); ++slot)
    {
        Entry& entry = _entries[slot];
        if (entry.id == 0)
            continue;
        while (!entry.timers.empty())
            removeTimer(entry.timers.back());
        if (entry.update != kNone)
            removeUpdate(entry.update);
        releaseIfUnused(slot);
    }
}

void Scheduler::setPaused(uint32_t slot, bool paused)
{
    Entry& entry = _entries[slot];
    entry.paused = paused;
    for (uint32_t index : entry.timers)
        _timers[index].paused = paused;
    if (entry.update != kNone)
        _updates[entry.update].paused = paused;
}

void Scheduler::pauseTarget(const SchedulerTarget* target)
{
    setPaused(slotFor(target, true), true);
}

void Scheduler::resumeTarget(const SchedulerTarget* target)
{
    uint32_t slot = findSlot(target);
    if (slot == kNone)
        return;
    setPaused(slot, false);
    releaseIfUnused(slot);
}

bool Scheduler::isTargetPaused(const SchedulerTarget* target) const
{
    const Entry* entry = findEntry(target);
    return entry && entry->paused;
}

// --- the frame -----------------------------------------------------------------------------------------------

void Scheduler::runTimer(uint32_t index, float dt)
{
    // The reference stays good through the callbacks: the item keeps its place in the pool and is
    // not released while a pass runs.
    Timer& timer = _timers[index];
    timer.elapsed += dt;
    if (!timer.started)
    {
        // The first call waits for the delay, or for the interval when there is none. With
        // interval 1, delay 0.5 and frames of 0.2, it comes in the third frame (0.6), is passed
        // 0.5 and leaves 0.1 towards the next interval.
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
            removeTimer(index);
            return;
        }
        if (timer.repeat != kRepeatForever)
            --timer.repeat;
        // Stops here so that a timer without an interval does not fire a second time in this frame
        // through the branch below.
        if (timer.interval <= 0.f)
            return;
    }
    if (timer.interval <= 0.f)
    {
        timer.elapsed = 0.f;
        timer.callback(dt);
        // The old value of repeat is tested: repeat 2 is 1 after the first call above and 0 after
        // the second, and the third call finds 0 and removes the timer, three calls in all.
        if (!timer.removed && timer.repeat != kRepeatForever && timer.repeat-- == 0)
            removeTimer(index);
        return;
    }
    // Catches up on a long frame: with interval 1, no delay and a first frame of 2.5, the first
    // call above leaves 1.5 and one turn here leaves 0.5, so two calls are made. The rest carries
    // over, so the timer does not drift.
    while (timer.elapsed >= timer.interval && !timer.removed)
    {
        timer.elapsed -= timer.interval;
        timer.callback(timer.interval);
        if (timer.removed)
            return;
        if (timer.repeat == 0)
        {
            removeTimer(index);
            return;
        }
        if (timer.repeat != kRepeatForever)
            --timer.repeat;
    }
}

void Scheduler::update(float dt)
{
    dt *= _timeScale;
    // A count, not a flag: if a callback calls update() again, the inner pass must not free items
    // the outer loops stand on.
    ++_updating;
    // What is scheduled during this pass starts next frame.
    uint64_t lastUpdate = _sequence;
    // Taken before runUpdates, so timers that an update callback schedules wait as well.
    uint32_t lastTimer = _timerOrder.tail;
    runUpdates(dt, lastUpdate);
    runTimers(dt, lastTimer);
    --_updating;
    if (!_updating)
        freeRemoved();
}

void Scheduler::runUpdates(float dt, uint64_t last)
{
    for (auto& [priority, list] : _updateOrder)
    {
        for (uint32_t index = list.head; index != kNone; index = _updates[index].next)
        {
            Update& update = _updates[index];
            // New updates are told by number, not by a last index, because each priority has its
            // own list.
            if (update.removed || update.sequence > last || update.paused)
                continue;
            update.callback(dt);
        }
    }
}

// Timers added during the pass come after `last` (removed ones stay linked until the pass ends).
void Scheduler::runTimers(float dt, uint32_t last)
{
    if (last == kNone)
        return;
    // `last` is tested after its turn, so that timer runs too. The loop has no other end and
    // relies on `last` staying linked.
    for (uint32_t index = _timerOrder.head;; index = _timers[index].next)
    {
        Timer& timer = _timers[index];
        if (!timer.removed && !timer.paused)
        {
            uint32_t slot = timer.slot;
            runTimer(index, dt);
            // A timer that ran out may have been the last use of its entry, and removeTimer leaves
            // the release to its callers.
            if (timer.removed)
                releaseIfUnused(slot);
        }
        if (index == last)
            return;
    }
}

void Scheduler::freeRemoved()
{
    for (uint32_t index : std::exchange(_removedTimers, {}))
        freeTimer(index);
    for (uint32_t index : std::exchange(_removedUpdates, {}))
        freeUpdate(index);
}

void Scheduler::freeTimer(uint32_t index)
{
    unlink(_timers, _timerOrder, index);
    _timers.release(index);
}

void Scheduler::freeUpdate(uint32_t index)
{
    // The priority is read before the item goes back to the pool. Erasing an emptied list would
    // break the loop in runUpdates during a pass, so both callers come here only when _updating is
    // 0.
    auto list = _updateOrder.find(_updates[index].priority);
    unlink(_updates, list->second, index);
    if (list->second.head == kNone)
        _updateOrder.erase(list);
    _updates.release(index);
}

}  // namespace engine
