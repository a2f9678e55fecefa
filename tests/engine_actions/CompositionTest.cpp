/*
 * Checks how actions behave when combined: joined in order, run side by side, repeated, eased,
 * reversed, cloned or aimed at another node. A typical test builds a tree of actions, runs it on a
 * node in the fixture's scene, advances time by frames of a chosen length and compares the node
 * with values worked out by hand. A table of named cases covers durations, and the tests at the
 * end pin down how many passes a repeat may run within one frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseIn.h"
#include "engine/action/EaseOut.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Hide.h"
#include "engine/action/JumpTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/action/SkewTo.h"
#include "engine/action/Spawn.h"
#include "engine/action/TargetedAction.h"
#include "engine/action/TintTo.h"
#include "engine/base/RefPtr.h"
#include "engine/node/Node.h"
#include "tests/engine_actions/ActionTest.h"

using namespace engine;

namespace
{

class CompositionTest : public td::test::ActionTest
{
};

DelayTime* wait(float seconds)
{
    return DelayTime::create(seconds);
}

struct DurationCase
{
    std::string name;
    // A factory rather than a ready action, because the table is built before the test body runs;
    // the action is created only once the fixture's scene is running.
    std::function<FiniteTimeAction*()> make;
    float duration;
};

void PrintTo(const DurationCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<DurationCase> durationCases()
{
    return {
        {"nested_sequences",
         [] { return Sequence::create(wait(0.2f), wait(0.3f), Sequence::create(wait(0.1f), wait(0.4f))); },
         1.f},
        {"spawn_of_sequence",
         [] { return Spawn::create(wait(0.2f), Sequence::create(wait(0.3f), wait(0.4f)), wait(0.5f)); },
         0.7f},
        {"repeat_of_sequence_with_spawn",
         []
         { return Repeat::create(Sequence::create(wait(0.1f), Spawn::create(wait(0.2f), wait(0.3f))), 3); },
         1.2f},
        {"eased_repeat", [] { return EaseIn::create(Repeat::create(wait(0.25f), 4), 2.f); }, 1.f},
        {"instants_count_nothing",
         [] { return Sequence::create(CallFunc::create({}), wait(0.5f), Hide::create()); }, 0.5f},
        {"spawn_of_instants", [] { return Spawn::create(Show::create(), Hide::create()); }, 0.f},
        {"empty_sequence", [] { return Sequence::create(std::vector<FiniteTimeAction*>{}); }, 0.f},
        {"repeat_zero_times", [] { return Repeat::create(wait(1.f), 0); }, 0.f},
        {"negative_duration", [] { return wait(-1.f); }, 0.f},
    };
}

// The fixture already derives from GoogleTest's Test, so just the parameter interface is mixed in;
// TestWithParam would add a second Test base.
class DurationTableTest : public CompositionTest, public ::testing::WithParamInterface<DurationCase>
{
};

}  // namespace

TEST_P(DurationTableTest, DurationAddsUpAndTheRunEndsThen)
{
    const DurationCase& c = GetParam();
    FiniteTimeAction* action = c.make();
    ASSERT_NE(action, nullptr);
    EXPECT_NEAR(action->getDuration(), c.duration, 1e-6f);
    Node* node = addNode();
    node->runAction(action);
    // 0.7 seconds gives 14 frames of 0.05: after 13 the action must still be running, and the 14th
    // must end it. A length of 0 still needs one frame, so the first step call then plays none and
    // the action is still counted until the second.
    int frames = std::max(1, static_cast<int>(std::lround(c.duration / 0.05f)));
    step(frames - 1, 0.05f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1, 0.05f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Actions, DurationTableTest, ::testing::ValuesIn(durationCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(CompositionTest, KindsTellInstantIntervalAndInfiniteApart)
{
    EXPECT_EQ(Hide::create()->kind(), ActionKind::Instant);
    EXPECT_TRUE(Hide::create()->isInstant());
    EXPECT_EQ(wait(1.f)->kind(), ActionKind::Interval);
    // The kind doesn't follow from the length: this sequence lasts 0 seconds and is still an
    // Interval.
    EXPECT_EQ(Sequence::create(Hide::create())->kind(), ActionKind::Interval);
    RepeatForever* forever = RepeatForever::create(wait(1.f));
    EXPECT_EQ(forever->kind(), ActionKind::Infinite);
    EXPECT_TRUE(forever->isInfinite());
}

TEST_F(CompositionTest, CreateFailsWithoutItsActions)
{
    EXPECT_EQ(Sequence::create({wait(1.f), nullptr}), nullptr);
    EXPECT_EQ(Spawn::create({nullptr, wait(1.f)}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2.f), nullptr);
    EXPECT_EQ(TargetedAction::create(nullptr, wait(1.f)), nullptr);
    EXPECT_EQ(TargetedAction::create(addNode(), nullptr), nullptr);
}

TEST_F(CompositionTest, ReversedSequencePlaysReversedPartsInReverseOrder)
{
    Node* node = addNode();
    auto* there = Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 50)));
    // The reversed run first undoes the second move, reaching (0, -50), and then the first, ending
    // on (-100, -50).
    node->runAction(there->reverse());
    step(1, 0.5f);
    EXPECT_TRUE(node->getPosition().equals(Vec2(0, -50)));
    step(1, 0.5f);
    EXPECT_TRUE(node->getPosition().equals(Vec2(-100, -50)));
}

// Played forwards, the 0.5 second part ends halfway and idles. Its mirror image must idle first:
// at 0.5 only the long part has moved, and the short one makes its whole move in the second half.
TEST_F(CompositionTest, ReversedSpawnPlaysShorterPartsAtTheEnd)
{
    Node* node = addNode();
    auto* spawn = Spawn::create(MoveBy::create(1.f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 50)));
    node->runAction(spawn->reverse());
    step(1, 0.5f);
    EXPECT_TRUE(node->getPosition().equals(Vec2(-50, 0)));
    step(1, 0.5f);
    EXPECT_TRUE(node->getPosition().equals(Vec2(-100, -50)));
}

// An action that goes to an absolute value doesn't know its start when reverse() is called, and
// scaling by 0 would need a factor of 1/0. One such part makes the reverse of the whole composite
// null, so callers have to check the result.
TEST_F(CompositionTest, ReverseIsNullWhereNothingCanBeReversed)
{
    std::vector<std::pair<std::string, FiniteTimeAction*>> cases = {
        {"MoveTo", MoveTo::create(1.f, Vec2(1, 1))},
        {"ScaleTo", ScaleTo::create(1.f, 2.f)},
        {"SkewTo", SkewTo::create(1.f, 10.f, 0.f)},
        {"RotateTo", RotateTo::create(1.f, 90.f)},
        {"JumpTo", JumpTo::create(1.f, Vec2(1, 1), 10.f, 1)},
        {"FadeTo", FadeTo::create(1.f, 10)},
        {"TintTo", TintTo::create(1.f, 1, 2, 3)},
        {"RemoveSelf", RemoveSelf::create()},
        {"ScaleBy zero", ScaleBy::create(1.f, 0.f)},
        {"Sequence with a MoveTo",
         Sequence::create(MoveBy::create(1.f, Vec2(1, 0)), MoveTo::create(1.f, Vec2()))},
        {"Spawn with a MoveTo", Spawn::create(MoveBy::create(1.f, Vec2(1, 0)), MoveTo::create(1.f, Vec2()))},
        {"Repeat of a MoveTo", Repeat::create(MoveTo::create(1.f, Vec2()), 2)},
        {"EaseIn of a MoveTo", EaseIn::create(MoveTo::create(1.f, Vec2()), 2.f)},
    };
    for (auto& [name, action] : cases)
        EXPECT_EQ(action->reverse(), nullptr) << name;
    EXPECT_EQ(RepeatForever::create(MoveTo::create(1.f, Vec2()))->reverse(), nullptr);
}

TEST_F(CompositionTest, ReversesOfOppositePairs)
{
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1.f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1.f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Show*>(Hide::create()->reverse()), nullptr);
    auto* eased = EaseIn::create(MoveBy::create(1.f, Vec2(100, 0)), 3.f);
    auto* reversed = dynamic_cast<EaseOut*>(eased->reverse());
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(reversed->getRate(), 3.f);

    Node* node = addNode(Vec2(10, 10));
    // The factors 4 and 2 are undone by 1/4 and 1/2, so scale X goes 1, 4, 1 and scale Y goes 1,
    // 2, 1.
    node->runAction(
        Sequence::create(ScaleBy::create(0.5f, 4.f, 2.f), ScaleBy::create(0.5f, 4.f, 2.f)->reverse()));
    step(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 4.f);
    step(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.f);
}

TEST_F(CompositionTest, CloneIsAFreshIndependentCopy)
{
    Node* first = addNode();
    Node* second = addNode(Vec2(10, 10));
    auto* original = Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), ScaleTo::create(0.5f, 2.f));
    original->setTag(7);
    first->runAction(original);
    step(1, 0.25f);
    // Cloned while running: the copy starts from its own beginning and keeps no tag.
    Sequence* copy = original->clone();
    EXPECT_EQ(copy->getTag(), Action::INVALID_TAG);
    EXPECT_EQ(copy->getElapsed(), 0.f);
    second->runAction(copy);
    // The original has now played 1.0 seconds and is finished, while the copy has played 0.75: its
    // move is complete at 10 + 100 = 110 and its scale is halfway from 1 to 2.
    step(3, 0.25f);
    EXPECT_TRUE(first->getPosition().equals(Vec2(100, 0)));
    EXPECT_FLOAT_EQ(first->getScale(), 2.f);
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(second->getPosition().equals(Vec2(110, 10)));
    EXPECT_FLOAT_EQ(second->getScale(), 1.5f);
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(second->getScale(), 2.f);
}

// Both repeats move the node by 10 a second and their offsets add up: 5 + 5 in the first half
// second, then 5 from the original alone, giving 15.
TEST_F(CompositionTest, StoppingACloneLeavesTheOriginalRunning)
{
    Node* node = addNode();
    auto* original = RepeatForever::create(MoveBy::create(1.f, Vec2(10, 0)));
    node->runAction(original);
    Action* copy = node->runAction(original->clone());
    step(1, 0.5f);
    node->stopAction(copy);
    step(1, 0.5f);
    EXPECT_NEAR(node->getPositionX(), 15.f, 1e-4f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(CompositionTest, TargetedActionRunsOnTheOtherNode)
{
    Node* runner = addNode();
    Node* other = addNode();
    runner->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)),
                                       TargetedAction::create(other, MoveBy::create(0.5f, Vec2(0, 20)))));
    step(2, 0.5f);
    EXPECT_TRUE(runner->getPosition().equals(Vec2(10, 0)));
    EXPECT_TRUE(other->getPosition().equals(Vec2(0, 20)));
}

// One frame of 1.0 seconds passes the 0.5 second wait, so the calls on both sides of it fall into
// that frame and must keep their order. The second frame shows that a finished action isn't run
// again.
TEST_F(CompositionTest, InstantsReachedInOneFrameRunInOrder)
{
    Node* node = addNode();
    std::vector<int> calls;
    node->runAction(Sequence::create(CallFunc::create([&] { calls.push_back(1); }), wait(0.5f),
                                     CallFunc::create([&] { calls.push_back(2); }),
                                     Repeat::create(CallFunc::create([&] { calls.push_back(3); }), 2)));
    step(1, 1.f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 3}));
    step(1, 1.f);
    EXPECT_EQ(calls.size(), 4u);
}

namespace
{

using RepeatLimitTest = td::test::ActionTest;

// A counting pass: a wait of `pass` seconds, then one more call.
FiniteTimeAction* countingPass(float pass, int& calls)
{
    // The callback holds a reference to the counter, which must therefore outlive the action.
    return Sequence::create({DelayTime::create(pass), CallFunc::create([&calls] { ++calls; })});
}

// A million passes of 1e-7 seconds would fit into a 0.1 second frame. A pass this short runs once
// per frame instead, so three frames give 3 calls.
TEST_F(RepeatLimitTest, ATinyPassRepeatsForeverOncePerFrame)
{
    int calls = 0;
    addNode()->runAction(RepeatForever::create(countingPass(1e-7f, calls)));
    step(3, 0.1f);
    EXPECT_EQ(calls, 3);
}

// About 100000 passes of 1e-5 seconds fit into this one second, so the budget decides the count,
// not the elapsed time.
TEST_F(RepeatLimitTest, ShortPassesRunAtMostTheBudgetInOneFrame)
{
    int calls = 0;
    addNode()->runAction(RepeatForever::create(countingPass(1e-5f, calls)));
    step(1, 1.f);
    EXPECT_EQ(calls, static_cast<int>(kMaxPassesPerStep));
}

// Instant passes use up no time that could stop the loop, so the budget has to. The action then
// counts as done and leaves the node, with the remaining passes dropped rather than carried into
// the next frame.
TEST_F(RepeatLimitTest, AHugeRepeatOfAnInstantActionRunsTheBudgetAndEnds)
{
    int calls = 0;
    Node* node = addNode();
    node->runAction(Repeat::create(CallFunc::create([&calls] { ++calls; }), 2147483647u));
    step(1);
    EXPECT_EQ(calls, static_cast<int>(kMaxPassesPerStep));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(RepeatLimitTest, FewInstantPassesStillAllRunInTheirFrame)
{
    int calls = 0;
    addNode()->runAction(Repeat::create(CallFunc::create([&calls] { ++calls; }), 3));
    step(1);
    EXPECT_EQ(calls, 3);
}

}  // namespace
