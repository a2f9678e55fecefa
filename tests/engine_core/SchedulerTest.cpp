/*
 * Drives a Scheduler by hand, with chosen frame times, and counts or records the callbacks it
 * makes. Each test except the one on ids builds its own Scheduler, registers callbacks for a
 * target and calls update() once per simulated frame, so results depend on no clock. Timers are
 * identified by target and key together, per-frame updates by target alone, and pausing works on
 * the whole target.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/scheduler/Scheduler.h"

using namespace engine;

namespace
{
// Shared by many tests as mere identities; the timers and pauses belong to each test's own
// Scheduler.
SchedulerTarget target1, target2;
}

TEST(Scheduler, TimerTimingTable)
{
    struct Case
    {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        float dt;
        int frames;
        std::vector<int> callFrames;  // 1-based frames in which the timer fires (with repeats per frame)
    };
    // Without a delay the first call comes after one full interval, and repeat counts the calls
    // after the first, so 2 gives three. In "delay then interval" the 1 s delay ends in frame 4 (4
    // * 0.25) and the one repeat follows 0.5 s later, in frame 6. A 1 s frame holds four intervals
    // of 0.25 s and makes four calls, unless repeat ends them sooner. The times are exact in
    // binary, so no call slips a frame through rounding.
    const Case cases[] = {
        {"every frame", 0.f, kRepeatForever, 0.f, 0.25f, 3, {1, 2, 3}},
        {"every half second", 0.5f, kRepeatForever, 0.f, 0.25f, 8, {2, 4, 6, 8}},
        {"three calls", 0.5f, 2, 0.f, 0.25f, 20, {2, 4, 6}},
        {"delay then interval", 0.5f, 1, 1.f, 0.25f, 20, {4, 6}},
        {"one shot", 0.f, 0, 0.5f, 0.25f, 20, {2}},
        {"long frame catches up", 0.25f, kRepeatForever, 0.f, 1.f, 1, {1, 1, 1, 1}},
        {"long frame stops at repeat", 0.25f, 1, 0.f, 1.f, 2, {1, 1}},
    };
    for (const Case& c : cases)
    {
        Scheduler scheduler;
        std::vector<int> calls;
        // Captured by reference and still 0 while scheduling, so a call made too early would be
        // recorded as frame 0 and fail the comparison.
        int frame = 0;
        scheduler.schedule([&](float) { calls.push_back(frame); }, &target1, c.interval, c.repeat, c.delay, false,
                           "t");
        for (frame = 1; frame <= c.frames; ++frame)
            scheduler.update(c.dt);
        EXPECT_EQ(calls, c.callFrames) << c.name;
    }
}

TEST(Scheduler, KeysAreIndependentPerTarget)
{
    Scheduler scheduler;
    int a = 0, b = 0;
    scheduler.schedule([&](float) { ++a; }, &target1, 0.f, false, "k");
    scheduler.schedule([&](float) { ++b; }, &target2, 0.f, false, "k");
    EXPECT_TRUE(scheduler.isScheduled("k", &target1));
    // Only the first target's timer goes, although both use the key "k": after the update a is 0
    // and b is 1.
    scheduler.unschedule("k", &target1);
    EXPECT_FALSE(scheduler.isScheduled("k", &target1));
    scheduler.update(0.1f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST(Scheduler, UnscheduleFromInsideItsOwnCallback)
{
    Scheduler scheduler;
    int calls = 0;
    scheduler.schedule(
        [&](float) {
            ++calls;
            // The timer is removed while its own callback is still running. The second update then
            // shows that it's really gone.
            scheduler.unschedule("k", &target1);
        },
        &target1, 0.f, false, "k");
    scheduler.update(1.f);
    scheduler.update(1.f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(scheduler.isScheduled("k", &target1));
}

// The target's entry is released once by the unschedule and must not be released again when the pass
// sees the timer gone: two later targets would share it, and one's pause would stop the other's timers.
TEST(Scheduler, ATimerThatUnschedulesItselfLeavesNoEntryForTwoTargets)
{
    Scheduler scheduler;
    SchedulerTarget gate, paused, later;
    scheduler.scheduleOnce([&](float) { scheduler.unschedule("open", &gate); }, &gate, 0.f, "open");
    scheduler.update(0.1f);
    int calls = 0;
    scheduler.scheduleOnce([&](float) { ++calls; }, &later, 0.f, "k");
    // This target has no timers, yet its pause has to be remembered, so it needs an entry of its
    // own, apart from the one "later" has just been given.
    scheduler.pauseTarget(&paused);
    EXPECT_FALSE(scheduler.isTargetPaused(&later));
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST(Scheduler, TimersAddedDuringAnUpdateStartNextFrame)
{
    Scheduler scheduler;
    int inner = 0;
    scheduler.scheduleOnce(
        [&](float) { scheduler.schedule([&](float) { ++inner; }, &target2, 0.f, false, "inner"); }, &target1,
        0.f, "outer");
    scheduler.update(0.1f);
    // The pass that ran "outer" must not reach the timer it added, even with a zero interval.
    // Otherwise a callback that keeps scheduling others could prolong a single frame.
    EXPECT_EQ(inner, 0);
    scheduler.update(0.1f);
    EXPECT_EQ(inner, 1);
}

TEST(Scheduler, PauseAndResumeByTarget)
{
    Scheduler scheduler;
    int timer = 0, update = 0;
    scheduler.schedule([&](float) { ++timer; }, &target1, 0.f, false, "k");
    scheduler.scheduleUpdate([&](float) { ++update; }, &target1, 0, false);
    scheduler.pauseTarget(&target1);
    EXPECT_TRUE(scheduler.isTargetPaused(&target1));
    scheduler.update(0.1f);
    scheduler.resumeTarget(&target1);
    scheduler.update(0.1f);
    // One call each from two frames: the pause held back both kinds, and resuming doesn't make up
    // the missed frame.
    EXPECT_EQ(timer, 1);
    EXPECT_EQ(update, 1);
}

TEST(Scheduler, SchedulingOnAPausedTargetStartsPaused)
{
    Scheduler scheduler;
    int calls = 0;
    // The pause comes before anything is scheduled on the target, and the timer added afterwards
    // must still take it over.
    scheduler.pauseTarget(&target1);
    scheduler.schedule([&](float) { ++calls; }, &target1, 0.f, false, "k");
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 0);
}

TEST(Scheduler, UpdatesRunByPriorityBeforeTimers)
{
    Scheduler scheduler;
    std::string order;
    // Registered in the reverse of the expected order, so that running in order of registration
    // would give "t21" instead of "12t".
    scheduler.schedule([&](float) { order += "t"; }, &target1, 0.f, false, "k");
    scheduler.scheduleUpdate([&](float) { order += "2"; }, &target2, 5, false);
    scheduler.scheduleUpdate([&](float) { order += "1"; }, &target1, -5, false);
    scheduler.update(0.1f);
    EXPECT_EQ(order, "12t");
}

TEST(Scheduler, TimeScaleScalesEveryDt)
{
    Scheduler scheduler;
    float total = 0;
    scheduler.scheduleUpdate([&](float dt) { total += dt; }, &target1, 0, false);
    scheduler.setTimeScale(2.f);
    scheduler.update(0.25f);
    EXPECT_FLOAT_EQ(total, 0.5f);
}

TEST(Scheduler, UnscheduleAllStopsEverything)
{
    Scheduler scheduler;
    int calls = 0;
    scheduler.schedule([&](float) { ++calls; }, &target1, 0.f, false, "a");
    // One callback of each kind, because timers and per-frame updates are scheduled by separate
    // calls and both must be cleared.
    scheduler.scheduleUpdate([&](float) { ++calls; }, &target2, 0, false);
    scheduler.unscheduleAll();
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(scheduler.isUpdateScheduled(&target2));
}

// Threads take ids in blocks: targets made on several threads at once still never share one.
TEST(SchedulerTarget, IdsAreUniqueAcrossThreads)
{
    constexpr int kThreads = 4, kEach = 3000;
    // Sized before the threads start, so the outer vector doesn't move and each thread appends to
    // its own inner one without a lock.
    std::vector<std::vector<uint64_t>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&ids, t]
            {
                for (int i = 0; i < kEach; ++i)
                    ids[size_t(t)].push_back(SchedulerTarget().getSchedulerId());
            });
    for (std::thread& thread : threads)
        thread.join();
    std::set<uint64_t> all;
    for (const auto& some : ids)
        all.insert(some.begin(), some.end());
    // 4 * 3000 = 12000 different ids, although each target is destroyed at once: an id must not be
    // reused. Zero must not be given out either.
    EXPECT_EQ(all.size(), size_t(kThreads * kEach));
    EXPECT_EQ(all.count(0), 0u);
}
