/*
 * Checks the basic actions by kind: turning, moving, jumping, scaling, skewing, fading, tinting
 * and visibility. A test puts a node in a known state, runs an action on it and reads the node
 * back after chosen frames. Values partway show how the path is interpolated, while many end
 * values are compared exactly, because the action has to land on its target rather than near it.
 * Some tests run a second action from the state the first left behind.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Hide.h"
#include "engine/action/JumpBy.h"
#include "engine/action/JumpTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RotateBy.h"
#include "engine/action/RotateTo.h"
#include "engine/action/ScaleBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Show.h"
#include "engine/action/SkewBy.h"
#include "engine/action/SkewTo.h"
#include "engine/action/Spawn.h"
#include "engine/action/TintBy.h"
#include "engine/action/TintTo.h"
#include "engine/action/ToggleVisibility.h"
#include "engine/node/Node.h"
#include "tests/engine_actions/ActionTest.h"

using namespace engine;

namespace
{

class IntervalActionsTest : public td::test::ActionTest
{
};

struct RotateCase
{
    std::string name;
    float from;
    float to;
    float halfway;
};

void PrintTo(const RotateCase& c, std::ostream* os)
{
    *os << c.name;
}

class RotateToTest : public IntervalActionsTest, public ::testing::WithParamInterface<RotateCase>
{
};

}  // namespace

// The end is exactly the requested angle, so it is the start that shifts by whole turns to keep
// the turn short. From 0 to 270 runs as 360 down to 270, passing 315, and from 350 to 10 runs as
// -10 up to 10, passing 0.
TEST_P(RotateToTest, TurnsTheShortWayAndEndsOnTheAngle)
{
    const RotateCase& c = GetParam();
    Node* node = addNode();
    node->setRotation(c.from);
    node->runAction(RotateTo::create(1.f, c.to));
    step(1, 0.5f);
    EXPECT_NEAR(node->getRotation(), c.halfway, 1e-3f);
    step(1, 0.5f);
    EXPECT_EQ(node->getRotation(), c.to);
}

// An exact half turn has no shorter side and goes upwards: 0 to -180 runs as -360 to -180, halfway
// at -270.
INSTANTIATE_TEST_SUITE_P(Actions, RotateToTest,
                         ::testing::Values(RotateCase{"quarter", 0, 90, 45},
                                           RotateCase{"three_quarters_back", 0, 270, 315},
                                           RotateCase{"across_zero_up", 350, 10, 0},
                                           RotateCase{"across_zero_down", 10, 350, 360},
                                           RotateCase{"half_turn_clockwise", 0, 180, 90},
                                           RotateCase{"minus_half_turn_clockwise", 0, -180, -270},
                                           RotateCase{"wound_up_start", 720, 90, 45}),
                         [](const auto& info) { return info.param.name; });

// Unlike RotateTo, this keeps whole turns: 10 + 360 at half time and 10 + 720 at the end.
TEST_F(IntervalActionsTest, RotateByTurnsAllTheWay)
{
    Node* node = addNode();
    node->setRotation(10.f);
    node->runAction(RotateBy::create(1.f, 720.f));
    step(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getRotation(), 370.f);
    step(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getRotation(), 730.f);
}

TEST_F(IntervalActionsTest, MoveToEndsExactlyOnItsPoint)
{
    Node* node = addNode(Vec2(0.1f, 0.2f));
    node->runAction(MoveTo::create(1.f, Vec2(0.3f, 0.7f)));
    // Four frames of 0.3 make 1.2 seconds; the extra 0.2 must be cut off and the point hit
    // exactly.
    step(4, 0.3f);
    EXPECT_EQ(node->getPosition(), Vec2(0.3f, 0.7f));
}

TEST_F(IntervalActionsTest, MoveBysInASpawnAddUp)
{
    Node* node = addNode(Vec2(5, 5));
    // Each part must add its own change to the position; writing absolute positions would let one
    // part erase the others. Halfway, the single hop is at its peak of 20, and at the end that
    // height is gone again.
    node->runAction(Spawn::create(MoveBy::create(1.f, Vec2(100, 0)), MoveBy::create(1.f, Vec2(0, 50)),
                                  JumpBy::create(1.f, Vec2(10, 0), 20.f, 1)));
    step(1, 0.5f);
    EXPECT_TRUE(node->getPosition().equals(Vec2(5 + 50 + 5, 5 + 25 + 20)));
    step(1, 0.5f);
    EXPECT_TRUE(node->getPosition().equals(Vec2(115, 55)));
}

TEST_F(IntervalActionsTest, JumpByHopsAlongTheOffset)
{
    Node* node = addNode();
    node->runAction(JumpBy::create(1.f, Vec2(100, 20), 40.f, 2));
    // Two hops in one second put the peaks at 0.25 and 0.75 and the landings at 0.5 and 1. The
    // height of 40 comes on top of the straight line, whose y is 5 at the first peak.
    std::vector<Vec2> expected = {{25, 5 + 40}, {50, 10}, {75, 15 + 40}, {100, 20}};
    for (const Vec2& position : expected)
    {
        step(1, 0.25f);
        EXPECT_TRUE(node->getPosition().equals(position))
            << node->getPositionX() << "," << node->getPositionY();
    }
}

TEST_F(IntervalActionsTest, JumpToLandsOnItsPoint)
{
    Node* node = addNode(Vec2(10, 10));
    node->runAction(JumpTo::create(1.f, Vec2(0.3f, 0.7f), 30.f, 1));
    step(1, 0.5f);
    EXPECT_NEAR(node->getPositionY(), 0.5f * (10 + 0.7f) + 30.f, 1e-4f);
    step(1, 0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(0.3f, 0.7f));
}

TEST_F(IntervalActionsTest, ScaleAndSkewToAndBy)
{
    Node* node = addNode();
    node->setScale(2.f, 1.f);
    node->setSkewX(10.f);
    // Scale is multiplied and skew is added: scale goes from (2, 1) to (4, 3) and skew from (10,
    // 0) to (30, -10).
    node->runAction(Spawn::create(ScaleBy::create(1.f, 2.f, 3.f), SkewBy::create(1.f, 20.f, -10.f)));
    step(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.f);
    EXPECT_FLOAT_EQ(node->getSkewX(), 20.f);
    EXPECT_FLOAT_EQ(node->getSkewY(), -5.f);
    step(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 4.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3.f);
    // Starts from what the first spawn left, so half time is (4 + 0.5) / 2 = 2.25 for scale X and
    // 30 / 2 = 15 for skew X.
    node->runAction(Spawn::create(ScaleTo::create(1.f, 0.5f), SkewTo::create(1.f, 0.f, 0.f)));
    step(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.25f);
    EXPECT_FLOAT_EQ(node->getSkewX(), 15.f);
    step(1, 0.5f);
    EXPECT_EQ(node->getScaleX(), 0.5f);
    EXPECT_EQ(node->getScaleY(), 0.5f);
    EXPECT_EQ(node->getSkewX(), 0.f);
    EXPECT_EQ(node->getSkewY(), 0.f);
}

TEST_F(IntervalActionsTest, FadesRoundToTheNearestStep)
{
    Node* node = addNode();
    node->runAction(FadeOut::create(1.f));
    step(1, 0.5f);
    // Half of 255 is 127.5, which rounds to 128 where truncation would give 127. The 178 below is
    // likewise 177.5, halfway between 255 and 100.
    EXPECT_EQ(node->getOpacity(), 128);
    step(1, 0.5f);
    EXPECT_EQ(node->getOpacity(), 0);
    node->runAction(Sequence::create(FadeIn::create(0.5f), FadeTo::create(0.5f, 100)));
    step(1, 0.25f);
    EXPECT_EQ(node->getOpacity(), 128);
    step(2, 0.25f);
    EXPECT_EQ(node->getOpacity(), 178);
    step(1, 0.25f);
    EXPECT_EQ(node->getOpacity(), 100);
}

TEST_F(IntervalActionsTest, TintsMoveEachChannelAndStayInRange)
{
    Node* node = addNode();
    node->setColor(Color3B(200, 200, 100));
    // Blue would reach 100 + 200 = 300 and is held at 255. The tint after it starts from that 255,
    // so its blue channel stays put.
    node->runAction(TintBy::create(1.f, -100, 50, 200));
    step(1, 0.5f);
    EXPECT_EQ(node->getColor(), Color3B(150, 225, 200));
    step(1, 0.5f);
    EXPECT_EQ(node->getColor(), Color3B(100, 250, 255));
    node->runAction(TintTo::create(1.f, 0, 0, 255));
    step(1, 0.5f);
    EXPECT_EQ(node->getColor(), Color3B(50, 125, 255));
    step(1, 0.5f);
    EXPECT_EQ(node->getColor(), Color3B(0, 0, 255));
}

TEST_F(IntervalActionsTest, VisibilityInstants)
{
    Node* node = addNode();
    node->runAction(Hide::create());
    step();
    EXPECT_FALSE(node->isVisible());
    node->runAction(ToggleVisibility::create());
    step();
    EXPECT_TRUE(node->isVisible());
    // The three instants share one frame and take the node through hidden, visible, hidden.
    // Without Show taking effect, the toggle would leave it visible.
    node->runAction(Sequence::create(Hide::create(), Show::create(), ToggleVisibility::create()));
    step();
    EXPECT_FALSE(node->isVisible());
}
