/*
 * Checks easing curves, first as plain functions of progress and then as they drive real moves.
 * Small factories wrap a curve and its parameters as a MakeEase, so one table can hold curves of
 * different types, and easedAt builds each around a ProbeAction to read the progress that comes
 * through. The later tests run eased moves and sequences on a node, including curves that send
 * time backwards across parts already played.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/EaseBackIn.h"
#include "engine/action/EaseBackInOut.h"
#include "engine/action/EaseBackOut.h"
#include "engine/action/EaseBezierAction.h"
#include "engine/action/EaseBounceIn.h"
#include "engine/action/EaseBounceInOut.h"
#include "engine/action/EaseBounceOut.h"
#include "engine/action/EaseIn.h"
#include "engine/action/EaseInOut.h"
#include "engine/action/EaseOut.h"
#include "engine/action/EaseSineIn.h"
#include "engine/action/EaseSineInOut.h"
#include "engine/action/EaseSineOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/RefPtr.h"
#include "engine/node/Node.h"
#include "tests/engine_actions/ActionTest.h"
#include "tests/engine_actions/ProbeAction.h"

using namespace engine;
using td::test::ProbeAction;

namespace
{

const double kPi = std::acos(-1.0);

using MakeEase = std::function<ActionEase*(ActionInterval*)>;

struct EaseCase
{
    std::string name;
    MakeEase make;
    float t;
    double expected;
};

void PrintTo(const EaseCase& c, std::ostream* os)
{
    *os << c.name;
}

// Binds a rate to an ease type. The rate is captured by value because the returned function
// outlives this call.
template <class Ease>
MakeEase rated(float rate)
{
    return [rate](ActionInterval* inner) { return Ease::create(inner, rate); };
}

template <class Ease>
MakeEase fixed()
{
    return [](ActionInterval* inner) { return Ease::create(inner); };
}

MakeEase bezier(float p0, float p1, float p2, float p3)
{
    return [=](ActionInterval* inner) { return EaseBezierAction::create(inner, p0, p1, p2, p3); };
}

std::vector<EaseCase> easeCases()
{
    // s sets how far the back curves swing past their ends: at 0.5 back_in gives 0.25 * (1.35079 -
    // 1.70158), about -0.088, and back_out mirrors it to about 1.088. The in-out form uses the
    // larger s2.
    const double s = 1.70158;
    const double s2 = s * 1.525;
    // The bounce rows build on each other: bounce_in_half is 1 - 0.765625 = 0.234375, and half of
    // that is bounce_in_out_quarter. The Bezier rows use a cubic over the values p0 to p3: 0, 1,
    // 1, 1 at 0.5 gives 0.375 + 0.375 + 0.125 = 0.875. It starts at p0 and ends at p3, which need
    // not be 0 and 1.
    return {
        {"in_rate2_half", rated<EaseIn>(2.f), 0.5f, 0.25},
        {"in_rate3_half", rated<EaseIn>(3.f), 0.5f, 0.125},
        {"out_rate2_quarter", rated<EaseOut>(2.f), 0.25f, 0.5},
        {"in_out_rate2_quarter", rated<EaseInOut>(2.f), 0.25f, 0.125},
        {"in_out_rate2_half", rated<EaseInOut>(2.f), 0.5f, 0.5},
        {"in_out_rate2_three_quarters", rated<EaseInOut>(2.f), 0.75f, 0.875},
        {"sine_in_half", fixed<EaseSineIn>(), 0.5f, 1.0 - std::cos(kPi / 4)},
        {"sine_out_half", fixed<EaseSineOut>(), 0.5f, std::sin(kPi / 4)},
        {"sine_in_out_quarter", fixed<EaseSineInOut>(), 0.25f, (1.0 - std::cos(kPi / 4)) / 2},
        {"sine_in_out_half", fixed<EaseSineInOut>(), 0.5f, 0.5},
        {"bounce_out_first_drop", fixed<EaseBounceOut>(), 0.2f, 7.5625 * 0.04},
        {"bounce_out_half", fixed<EaseBounceOut>(), 0.5f, 0.765625},
        {"bounce_in_half", fixed<EaseBounceIn>(), 0.5f, 0.234375},
        {"bounce_in_out_quarter", fixed<EaseBounceInOut>(), 0.25f, 0.1171875},
        {"bounce_in_out_three_quarters", fixed<EaseBounceInOut>(), 0.75f, 0.8828125},
        {"back_in_half", fixed<EaseBackIn>(), 0.5f, 0.25 * ((s + 1) * 0.5 - s)},
        {"back_out_half", fixed<EaseBackOut>(), 0.5f, 0.25 * ((s + 1) * -0.5 + s) + 1},
        {"back_in_out_quarter", fixed<EaseBackInOut>(), 0.25f, 0.25 * ((s2 + 1) * 0.5 - s2) / 2},
        {"back_in_out_three_quarters", fixed<EaseBackInOut>(), 0.75f, 0.25 * ((s2 + 1) * -0.5 + s2) / 2 + 1},
        {"bezier_straight", bezier(0.f, 0.5f, 0.5f, 1.f), 0.5f, 0.5},
        {"bezier_fast_start", bezier(0.f, 1.f, 1.f, 1.f), 0.5f, 0.875},
        {"bezier_s_curve_quarter", bezier(0.f, 0.f, 1.f, 1.f), 0.25f, 0.15625},
        {"bezier_end_is_p3", bezier(0.f, 0.f, 0.f, 0.5f), 1.f, 0.5},
        {"bezier_start_is_p0", bezier(0.2f, 0.f, 0.f, 1.f), 0.f, 0.2},
    };
}

class EasingTest : public td::test::ActionTest
{
protected:
    // The progress the inner action gets when the ease is updated to t.
    float easedAt(const MakeEase& make, float t)
    {
        // The RefPtrs hold the probe, the ease and the node for the whole call. The ease is driven
        // by hand, without frames, so startWithTarget must come before update, and back() relies
        // on update having passed at least one value on to the probe.
        RefPtr<ProbeAction> probe = ProbeAction::create(1.f);
        RefPtr<ActionEase> ease = make(probe.get());
        RefPtr<Node> node = Node::create();
        ease->startWithTarget(node.get());
        ease->update(t);
        return probe->updates.back();
    }
};

class EaseTableTest : public EasingTest, public ::testing::WithParamInterface<EaseCase>
{
};

}  // namespace

TEST_P(EaseTableTest, CurveValueAtKnownProgress)
{
    const EaseCase& c = GetParam();
    EXPECT_NEAR(easedAt(c.make, c.t), c.expected, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Actions, EaseTableTest, ::testing::ValuesIn(easeCases()),
                         [](const auto& info) { return info.param.name; });

// Compared without a tolerance, because a move lands exactly on its end only if the final progress
// is exactly 1. The Bezier curve qualifies here because its p0 is 0 and its p3 is 1.
TEST_F(EasingTest, EveryFixedCurveMeetsItsEndsExactly)
{
    std::vector<std::pair<std::string, MakeEase>> eases = {
        {"EaseIn", rated<EaseIn>(2.5f)},
        {"EaseOut", rated<EaseOut>(2.5f)},
        {"EaseInOut", rated<EaseInOut>(2.5f)},
        {"EaseBounceIn", fixed<EaseBounceIn>()},
        {"EaseBounceOut", fixed<EaseBounceOut>()},
        {"EaseBounceInOut", fixed<EaseBounceInOut>()},
        {"EaseBackIn", fixed<EaseBackIn>()},
        {"EaseBackOut", fixed<EaseBackOut>()},
        {"EaseBackInOut", fixed<EaseBackInOut>()},
        {"EaseSineIn", fixed<EaseSineIn>()},
        {"EaseSineOut", fixed<EaseSineOut>()},
        {"EaseSineInOut", fixed<EaseSineInOut>()},
        {"EaseBezierAction", bezier(0.f, 0.3f, 0.9f, 1.f)},
    };
    for (auto& [name, make] : eases)
    {
        EXPECT_EQ(easedAt(make, 0.f), 0.f) << name;
        EXPECT_EQ(easedAt(make, 1.f), 1.f) << name;
    }
}

TEST_F(EasingTest, BezierEasedMoveFollowsThePolynomial)
{
    Node* node = addNode();
    node->runAction(EaseBezierAction::create(MoveBy::create(1.f, Vec2(100, 0)), 0.f, 1.f, 1.f, 1.f));
    step(1, 0.5f);
    // The curve stands at 0.875 halfway, as in the bezier_fast_start case, so the move has covered
    // 87.5 of 100.
    EXPECT_NEAR(node->getPositionX(), 87.5f, 1e-4f);
    step(1, 0.5f);
    EXPECT_EQ(node->getPositionX(), 100.f);
}

TEST_F(EasingTest, ReversedBezierPlaysTheCurveBackwards)
{
    Node* node = addNode(Vec2(100, 0));
    auto* eased = EaseBezierAction::create(MoveBy::create(1.f, Vec2(100, 0)), 0.f, 0.1f, 0.6f, 1.f);
    node->runAction(eased->reverse());
    step(1, 0.25f);
    // Played backwards, a quarter in stands where the original stands three quarters in.
    double original = 100.0 * (3 * 0.75 * 0.0625 * 0.1 + 3 * 0.5625 * 0.25 * 0.6 + 0.421875);
    // The forward curve at 0.75 sums to 0.6890625, so the node must stand at 68.90625, having
    // covered 31.09375 of the way back from 100.
    EXPECT_NEAR(node->getPositionX(), original, 1e-3);
}

TEST_F(EasingTest, BouncingSequenceEndsOnItsEnd)
{
    Node* node = addNode();
    // Reaching 1 for the first time must not end the run: the curve then falls back to about 0.75,
    // where the second move is half undone near (100, 50), and the action is over only when its
    // full second has passed.
    node->runAction(EaseBounceOut::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 100)))));
    // Bounce time goes back and forth across the end of the sequence before it settles.
    for (int frame = 0; frame < 20; ++frame)
        step(1, 0.05f);
    EXPECT_TRUE(node->getPosition().equals(Vec2(100, 100), 1e-3f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(EasingTest, TimeGoingBackBeforeAPassedPartStillEndsOnTheEnd)
{
    Node* node = addNode();
    int calls = 0;
    // Bounce-in time returns to 0 three times, each time from past the end of the short first move.
    node->runAction(EaseBounceIn::create(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)),
                                                          CallFunc::create([&] { ++calls; }),
                                                          MoveBy::create(0.9f, Vec2(90, 0)))));
    // Starts at the node's own x of 0, so it changes only if rewinding the first move pushes the
    // node behind its start.
    float lowest = 0.f;
    for (int frame = 0; frame < 100; ++frame)
    {
        step(1, 0.01f);
        lowest = std::min(lowest, node->getPositionX());
    }
    EXPECT_EQ(node->getPositionX(), 100.f);
    EXPECT_GE(lowest, 0.f);
    // Eased progress crosses the callback's place at 0.1 more than once, falling back and rising
    // again, yet the callback must fire a single time.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
