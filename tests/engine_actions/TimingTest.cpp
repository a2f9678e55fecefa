/*
 * Checks how interval actions turn frame steps into progress, with a table of node positions and,
 * where the calls themselves matter, a probe that records its starts, stops and update values.
 * Running an action starts it at once, but its first update comes with the next step, so a test
 * runs the action first and then steps frames. Composite actions are expected to hand the time
 * left over from one part to the next, so position follows the total time and not the frame
 * boundaries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/action/CallFuncN.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseIn.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/RefPtr.h"
#include "engine/node/Node.h"
#include "tests/engine_actions/ActionTest.h"
#include "tests/engine_actions/ProbeAction.h"

using namespace engine;
using td::test::ProbeAction;

namespace
{

class TimingTest : public td::test::ActionTest
{
};

MoveBy* moveX(float duration, float dx)
{
    return MoveBy::create(duration, Vec2(dx, 0.f));
}

struct TimingCase
{
    std::string name;
    std::function<Action*()> make;
    // Seconds given to each frame of the row.
    float dt;
    // The node's x after each frame.
    std::vector<float> xs;
    // The frame at whose end the action is gone; 0 when it is still running after the last frame.
    int doneFrame;
};

void PrintTo(const TimingCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<TimingCase> timingCases()
{
    // In the spawn row the first 0.25 s gives 15 from the long move and 20 from the short one, so
    // x is 35. In the eased row half the time counts as 0.5 squared, which gives 25. In the
    // repeated move and wait, 0.6 s is 0.1 s into the second pass, so x is 25 + 10 = 35.
    return {
        {"one_move", [] { return moveX(1.f, 100.f); }, 0.3f, {30, 60, 90, 100}, 4},
        {"two_moves_in_sequence",
         [] { return Sequence::create(moveX(0.5f, 50.f), moveX(0.5f, 50.f)); },
         0.3f,
         {30, 60, 90, 100},
         4},
        {"move_repeated_twice",
         [] { return Repeat::create(moveX(0.5f, 50.f), 2); },
         0.3f,
         {30, 60, 90, 100},
         4},
        {"leftover_crosses_two_parts",
         [] { return Sequence::create(moveX(0.1f, 10.f), moveX(0.1f, 10.f), moveX(0.8f, 80.f)); },
         0.5f,
         {50, 100},
         2},
        {"wait_then_move",
         [] { return Sequence::create(DelayTime::create(0.5f), moveX(0.5f, 100.f)); },
         0.25f,
         {0, 0, 50, 100},
         4},
        {"zero_duration_move", [] { return moveX(0.f, 100.f); }, 0.3f, {100}, 1},
        {"spawn_pads_shorter_part",
         [] { return Spawn::create(moveX(1.f, 60.f), moveX(0.5f, 40.f)); },
         0.25f,
         {35, 70, 85, 100},
         4},
        {"eased_move", [] { return EaseIn::create(moveX(1.f, 100.f), 2.f); }, 0.5f, {25, 100}, 2},
        {"repeated_move_and_wait",
         [] { return Repeat::create(Sequence::create(moveX(0.25f, 25.f), DelayTime::create(0.25f)), 2); },
         0.3f,
         {25, 35, 50, 50},
         4},
        {"repeat_forever",
         [] { return RepeatForever::create(moveX(0.5f, 50.f)); },
         0.3f,
         {30, 60, 90, 120, 150},
         0},
    };
}

class TimingTableTest : public TimingTest, public ::testing::WithParamInterface<TimingCase>
{
};

}  // namespace

TEST_P(TimingTableTest, FollowsTheTimingReference)
{
    const TimingCase& c = GetParam();
    Node* node = addNode();
    node->runAction(c.make());
    // Started, but not updated before the next frame.
    EXPECT_EQ(node->getPositionX(), 0.f);
    // Frames count from 1 to match doneFrame, while xs is indexed from 0.
    for (size_t frame = 1; frame <= c.xs.size(); ++frame)
    {
        step(1, c.dt);
        EXPECT_NEAR(node->getPositionX(), c.xs[frame - 1], 1e-3f) << "frame " << frame;
        // The comparison is strict because the action must already be gone at the end of frame
        // doneFrame.
        bool running = c.doneFrame == 0 || static_cast<int>(frame) < c.doneFrame;
        EXPECT_EQ(node->getNumberOfRunningActions(), running ? 1u : 0u) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, TimingTableTest, ::testing::ValuesIn(timingCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(TimingTest, LastStepIsUpdateOneAndStopsInTheSameFrame)
{
    Node* node = addNode();
    // The reference keeps the probe alive after the node drops the finished action, since its
    // records are read afterwards.
    RefPtr<ProbeAction> probe = ProbeAction::create(1.f);
    node->runAction(probe);
    EXPECT_EQ(probe->starts, 1);
    EXPECT_TRUE(probe->updates.empty());
    step(3, 0.3f);
    EXPECT_EQ(probe->stops, 0);
    step(1, 0.3f);
    ASSERT_EQ(probe->updates.size(), 4u);
    EXPECT_NEAR(probe->updates[0], 0.3f, 1e-6f);
    EXPECT_NEAR(probe->updates[2], 0.9f, 1e-6f);
    // Four frames make 1.2 s, but the last update is cut to exactly 1, while getElapsed below
    // keeps the full sum.
    EXPECT_EQ(probe->updates[3], 1.f);
    EXPECT_EQ(probe->stops, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(probe->getElapsed(), 1.2f, 1e-5f);
}

TEST_F(TimingTest, SixtyFramesOfASixtiethEndAOneSecondAction)
{
    Node* node = addNode();
    node->runAction(moveX(1.f, 60.f));
    step(59);
    EXPECT_NEAR(node->getPositionX(), 59.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1);
    // Compared exactly, unlike the position before it, because an action ends with an update of
    // exactly 1.
    EXPECT_EQ(node->getPositionX(), 60.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(TimingTest, ZeroDurationCompletesAtItsFirstStepWithUpdateOne)
{
    Node* node = addNode();
    RefPtr<ProbeAction> probe = ProbeAction::create(0.f);
    node->runAction(probe);
    // Even a step of no time has to complete the action, with one update of 1.
    step(1, 0.f);
    EXPECT_EQ(probe->updates, std::vector<float>{1.f});
    EXPECT_EQ(probe->stops, 1);
}

TEST_F(TimingTest, ActionRunFromAnUpdateTakesItsFirstStepNextFrame)
{
    Node* node = addNode();
    node->runAction(CallFuncN::create([](Node* n) { n->runAction(MoveBy::create(1.f, Vec2(100.f, 0.f))); }));
    // The move is added during this step and must not use up its 0.5 s, so x stays 0 until the
    // next one.
    step(1, 0.5f);
    EXPECT_EQ(node->getPositionX(), 0.f);
    step(1, 0.5f);
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-4f);
}

TEST_F(TimingTest, SequencePartsGetStartedWhenReachedAndStoppedWhenPassed)
{
    Node* node = addNode();
    RefPtr<ProbeAction> first = ProbeAction::create(0.5f);
    RefPtr<ProbeAction> second = ProbeAction::create(0.5f);
    node->runAction(Sequence::create(first.get(), second.get()));
    step(1, 0.3f);
    EXPECT_EQ(second->starts, 0);
    step(1, 0.3f);
    // The first part ends with update(1) and is stopped before the second starts on the leftover 0.1 s.
    EXPECT_EQ(first->updates.back(), 1.f);
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(second->starts, 1);
    ASSERT_EQ(second->updates.size(), 1u);
    // At 0.6 s the second part is 0.1 s into its 0.5 s, which gives 0.2.
    EXPECT_NEAR(second->updates[0], 0.2f, 1e-5f);
    step(2, 0.3f);
    EXPECT_EQ(second->updates.back(), 1.f);
    EXPECT_EQ(second->stops, 1);
}
