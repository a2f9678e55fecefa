/*
 * Checks a queue that takes functions from any thread and runs them on the main thread when the
 * engine steps a frame. The fixture drops the shared queue around each test, and the first queue()
 * call then creates one scheduled on the current director. The tests cover run order, functions
 * queued by running functions, the limit on rounds in a frame, and pushes from several threads at
 * once.
 */
#include "ml/MainThreadFunc.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/support/TestSupport.h"

namespace
{

// A fresh director per test, so the queue gets a fresh instance that schedules itself on it.
class MainThreadFuncTest : public td::test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        MainThreadFunc::reset();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the queue goes before the base fixture takes down what it set
        // up.
        MainThreadFunc::reset();
        EngineTest::TearDown();
    }
    MainThreadFunc& queue() { return MainThreadFunc::shared(); }
};

}  // namespace

TEST_F(MainThreadFuncTest, SchedulesItselfOnTheDirectorUnderItsKey)
{
    MainThreadFunc& q = queue();
    EXPECT_TRUE(engine::Director::getInstance()->getScheduler()->isScheduled("MainThreadFunc", &q));
    EXPECT_TRUE(q.isMainThread());
}

TEST_F(MainThreadFuncTest, QueuedFunctionsRunInOrderAtTheNextFrame)
{
    std::vector<int> ran;
    queue().push_back([&] { ran.push_back(1); });
    queue().push_back([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    step();
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(MainThreadFuncTest, FunctionsQueuedWhileRunningRunInTheSameFrame)
{
    std::vector<int> ran;
    // The first round runs 1 and 2 and queues 3, the second runs 3 and queues 4, the third runs 4,
    // all within one step.
    queue().push_back([&] {
        ran.push_back(1);
        queue().push_back([&] {
            ran.push_back(3);
            queue().push_back([&] { ran.push_back(4); });
        });
    });
    queue().push_back([&] { ran.push_back(2); });
    step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(MainThreadFuncTest, AFunctionThatKeepsQueueingItselfCannotHoldUpTheFrame)
{
    int runs = 0;
    // Each run queues exactly one more, so a round holds one function and runs counts the rounds.
    // The function left over when the limit is reached starts the next frame, hence twice the
    // limit after two steps.
    std::function<void()> again = [&] {
        ++runs;
        queue().push_back(again);
    };
    queue().push_back(again);
    step();
    EXPECT_EQ(runs, MainThreadFunc::kMaxRoundsPerFrame);
    step();
    EXPECT_EQ(runs, 2 * MainThreadFunc::kMaxRoundsPerFrame);
}

TEST_F(MainThreadFuncTest, WorksAgainAfterTheDirectorIsReplaced)
{
    queue();
    engine::Director::resetInstance();
    EngineTest::SetUp();
    // The old queue was scheduled on the director that is now gone, so it has to be dropped before
    // a push can reach the new one.
    MainThreadFunc::reset();
    bool ran = false;
    queue().push_back([&] { ran = true; });
    step();
    EXPECT_TRUE(ran);
}

TEST_F(MainThreadFuncTest, OtherThreadsPushWhileTheMainThreadDrains)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    MainThreadFunc& q = queue();
    std::vector<std::vector<int>> received(kThreads);
    bool allOnMainThread = true;
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                q.push_back([&, t, i] {
                    // No lock is needed here, because the pushed functions run on the main thread
                    // and the vectors are read only there.
                    received[t].push_back(i);
                    allOnMainThread = allOnMainThread && q.isMainThread();
                    // Main-thread appends race with the other threads' appends.
                    if (i % 100 == 0)
                        q.push_back([] {});
                });
            ++finished;
        });
    // Stepping while the threads still push makes draining and appending overlap.
    while (finished.load() < kThreads)
        step();
    for (auto& thread : threads)
        thread.join();
    // A thread may have pushed its last functions after the final step in the loop, so one more
    // step is needed once all are joined.
    step();
    EXPECT_TRUE(allOnMainThread);
    for (int t = 0; t < kThreads; ++t)
    {
        ASSERT_EQ(received[t].size(), static_cast<size_t>(kPerThread)) << "thread " << t;
        // Only the order within one thread is checked; how the threads interleave is not fixed.
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(received[t][i], i) << "thread " << t;
    }
}
