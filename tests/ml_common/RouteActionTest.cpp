/*
 * Checks that createRouteAction turns a list of points into a sequence of moves at constant speed.
 * The fixture puts a node into a running scene, so that step can advance its actions. When there
 * is nothing to move, the result is still a sequence, with duration 0, and callers need no null
 * check for it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/action/Sequence.h"
#include "engine/director/Director.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "ml/RouteAction.h"
#include "tests/support/TestSupport.h"

using engine::Point;

namespace
{

class RouteActionTest : public td::test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Scene* scene = engine::Scene::create();
        node = engine::Node::create();
        scene->addChild(node);
        engine::Director::getInstance()->runWithScene(scene);
        step();
    }
    engine::Node* node = nullptr;
};

TEST_F(RouteActionTest, EachLegTakesItsLengthOverTheSpeed)
{
    // At speed 10 the legs of length 50 and 30 take 5 and 3 seconds. The repeated last point still
    // makes a third action, but adds no time: 5 + 3 + 0 = 8.
    const std::vector<Point> route{{0, 0}, {30, 40}, {30, 10}, {30, 10}};
    engine::Sequence* action = createRouteAction(route, 10);
    ASSERT_NE(action, nullptr);
    ASSERT_EQ(action->getActions().size(), 3u);
    EXPECT_FLOAT_EQ(action->getActions()[0]->getDuration(), 5);
    EXPECT_FLOAT_EQ(action->getActions()[1]->getDuration(), 3);
    EXPECT_FLOAT_EQ(action->getDuration(), 8);

    node->runAction(action);
    // Fifty steps of 0.1 end the first leg and thirty more the second. The tolerance absorbs the
    // rounding of the summed steps.
    step(50, 0.1f);
    EXPECT_TRUE(node->getPosition().equals(Point(30, 40), 1e-3f));
    step(30, 0.1f);
    EXPECT_TRUE(node->getPosition().equals(Point(30, 10), 1e-3f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(RouteActionTest, ShortRoutesAndStillSpeedMoveNothing)
{
    EXPECT_EQ(createRouteAction({}, 10)->getDuration(), 0);
    EXPECT_EQ(createRouteAction({{5, 5}}, 10)->getDuration(), 0);
    td::test::LogCapture log;
    // Length divided by speed 0 has no finite result, so this case is logged and given no
    // duration.
    engine::Sequence* still = createRouteAction({{0, 0}, {10, 0}}, 0);
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->getDuration(), 0);
    EXPECT_TRUE(log.contains("createRouteAction: speed 0 is not positive"));
}

}  // namespace
