/*
 * Exercises scrolling a map by resting the cursor near a window edge. It covers three parts: the
 * factor computed from the cursor's distance to the edge, the fitting of a position so that the
 * map keeps covering the view, and the hover object that combines both over time. The first two
 * are checked with tables of values, the last on a running scene with simulated mouse moves.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "ml/EdgeHover.h"
#include "ml/MouseHoverScroll.h"
#include "ml/ScrollTouchInfo.h"
#include "tests/ml_scenes/ScenesTest.h"

namespace td::test
{
namespace
{

// `border` is the width of the active strip at each edge, and `limit` caps the size of the factor.
struct EdgeCase
{
    float coordinate;
    float limit;
    float border;
    float factor;
};

class EdgeHoverTest : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(EdgeHoverTest, FullSpeedAtTheEdgeNoneAtTheBorder)
{
    const EdgeCase& c = GetParam();
    // The order of arguments differs from the struct: the border comes before the limit.
    EXPECT_FLOAT_EQ(edgeHoverFactor(c.coordinate, 1024, c.border, c.limit), c.factor);
}

// The factor falls linearly across the strip: 50 of 100 gives 0.5, and 974 is 50 short of 1024,
// giving -0.5. A limit of 0.3 cuts the full 1 to 0.3. A border of 0 gives 0 even right at the
// edge.
INSTANTIATE_TEST_SUITE_P(Window1024, EdgeHoverTest,
                         ::testing::Values(EdgeCase{0, 300, 100, 1}, EdgeCase{50, 300, 100, 0.5f},
                                           EdgeCase{100, 300, 100, 0}, EdgeCase{512, 300, 100, 0},
                                           EdgeCase{974, 300, 100, -0.5f}, EdgeCase{1024, 300, 100, -1},
                                           EdgeCase{0, 0.3f, 100, 0.3f}, EdgeCase{0, 300, 0, 0}));

struct FitCase
{
    engine::Size content;
    engine::Vec2 position;
    engine::Vec2 fitted;
};

class ScrollTouchInfoTest : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(ScrollTouchInfoTest, KeepsTheNodeOverTheAreaAndCentresSmallContent)
{
    IntrusivePtr<engine::Node> parent(engine::Node::create());
    IntrusivePtr<engine::Node> map(engine::Node::create());
    parent->addChild(map);
    map->setContentSize(GetParam().content);
    IntrusivePtr<ScrollTouchInfo> info = ScrollTouchInfo::create();
    info->node = map;
    EXPECT_EQ(info->fitPosition(GetParam().position, engine::Size(1024, 768)), GetParam().fitted);
}

// Content 2000 wide may sit between 1024 - 2000 = -976 and 0, so -2000 becomes -976. Content 500 x
// 300 is centred at (1024 - 500) / 2 = 262 and (768 - 300) / 2 = 234. The last case shows that
// each axis is treated on its own.
INSTANTIATE_TEST_SUITE_P(
    Area1024x768, ScrollTouchInfoTest,
    ::testing::Values(FitCase{engine::Size(2000, 1500), engine::Vec2(-2000, 100), engine::Vec2(-976, 0)},
                      FitCase{engine::Size(2000, 1500), engine::Vec2(-100, -100), engine::Vec2(-100, -100)},
                      FitCase{engine::Size(500, 300), engine::Vec2(-100, -100), engine::Vec2(262, 234)},
                      FitCase{engine::Size(2000, 300), engine::Vec2(10, -100), engine::Vec2(0, 234)}));

TEST(ScrollTouchInfoScaleTest, AScaledParentCountsInWorldUnits)
{
    IntrusivePtr<engine::Node> parent(engine::Node::create());
    parent->setScale(2);
    IntrusivePtr<engine::Node> map(engine::Node::create());
    parent->addChild(map);
    // Doubled by the parent, the height is 2000 as well, so the lowest y is (768 - 2000) / 2 =
    // -616.
    map->setContentSize(engine::Size(1000, 1000));
    IntrusivePtr<ScrollTouchInfo> info = ScrollTouchInfo::create();
    info->node = map;
    // 2000 world units wide: (1024 - 2000) / 2 in the parent's units.
    EXPECT_EQ(info->fitPosition(engine::Vec2(-5000, -5000), engine::Size(1024, 768)),
              engine::Vec2(-488, -616));
}

class MouseHoverScrollTest : public ScenesTest
{
protected:
    void SetUp() override
    {
        ScenesTest::SetUp();
        scene = engine::Scene::create();
        map = engine::Node::create();
        map->setContentSize(engine::Size(3000, 2000));
        // Leaves room to scroll in every direction, so the fitting does not cut the movement
        // short.
        map->setPosition(engine::Vec2(-1000, -500));
        scene->addChild(map);
        run(scene);
        info = ScrollTouchInfo::create();
        info->node = map;
    }

    IntrusivePtr<engine::Scene> scene;
    IntrusivePtr<engine::Node> map;
    IntrusivePtr<ScrollTouchInfo> info;
};

TEST_F(MouseHoverScrollTest, TheCursorAtTheLeftEdgeMovesTheMapRightAtFullSpeed)
{
    MouseHoverScroll& hover = MouseHoverScroll::shared();
    hover.setNode(map);
    hover.setScroller(info);
    // At x = 0 the factor is full; y = 384 is the middle of the height, so there is no vertical
    // movement.
    input().mouseMove(engine::Vec2(0, 384));
    EXPECT_FLOAT_EQ(hover.getHorizontalFactor(), 1.f);
    EXPECT_FLOAT_EQ(hover.getVerticalFactor(), 0.f);
    // Thirty steps at factor 1 move the map by 150 units, or 5 per step.
    step(30);
    EXPECT_NEAR(map->getPositionX(), -1000 + 150, 1e-2);

    // The cursor is still at the edge, so only the disabling can stop the map.
    hover.disable();
    step(30);
    EXPECT_NEAR(map->getPositionX(), -850, 1e-2);

    hover.enable();
    // Scrolling is enabled again, but the middle of the window lies outside both strips.
    input().mouseMove(engine::Vec2(512, 384));
    step(30);
    EXPECT_NEAR(map->getPositionX(), -850, 1e-2);
}

TEST_F(MouseHoverScrollTest, WithoutScrollInformationNothingMoves)
{
    MouseHoverScroll& hover = MouseHoverScroll::shared();
    // Only the node is set. The hover object is shared, so this relies on no scroller being left
    // over from an earlier test.
    hover.setNode(map);
    input().mouseMove(engine::Vec2(0, 0));
    step(30);
    EXPECT_EQ(map->getPosition(), engine::Vec2(-1000, -500));
}

}  // namespace
}  // namespace td::test
