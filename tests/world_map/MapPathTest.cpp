// The dotted path between two locations.
#include <gtest/gtest.h>

#include "scenes/map/MapPath.h"

namespace td::test
{
namespace
{

TEST(MapPathTest, AStraightPathOf90UnitsGetsFourDots18UnitsApart)
{
    const std::vector<engine::Vec2> dots =
        buildPoints(engine::Vec2(0, 0), engine::Vec2(30, 0), engine::Vec2(60, 0), engine::Vec2(90, 0));
    // The dots lie at 18, 36, 54 and 72. Neither end of the path gets one, although 90 is itself a
    // multiple of 18.
    ASSERT_EQ(dots.size(), 4u);
    for (size_t i = 0; i < dots.size(); ++i)
    {
        EXPECT_NEAR(dots[i].x, 18.f * static_cast<float>(i + 1), 1e-3f) << i;
        EXPECT_NEAR(dots[i].y, 0.f, 1e-3f) << i;
    }
}

TEST(MapPathTest, ACurvedPathKeepsItsDotsNearTheCurveAndAtMostOneStepApart)
{
    struct Case
    {
        engine::Vec2 a, c1, c2, b;
    };
    const Case cases[] = {
        {{250, 250}, {360, 210}, {470, 400}, {590, 470}},
        {{0, 0}, {0, 200}, {200, 200}, {200, 0}},
        // Handles at the ends: a straight diagonal.
        {{10, 10}, {10, 10}, {110, 110}, {110, 110}},
    };
    for (const Case& c : cases)
    {
        // The end's x differs in the three cases (590, 200, 110), so it tells which one failed.
        SCOPED_TRACE(c.b.x);
        const std::vector<engine::Vec2> dots = buildPoints(c.a, c.c1, c.c2, c.b);
        ASSERT_GT(dots.size(), 3u);
        EXPECT_NEAR(dots.front().distance(c.a), 18.f, 0.5f);
        // The straight distance between two dots is at most the way along the curve, so a bend may
        // bring them closer but not further apart.
        for (size_t i = 1; i < dots.size(); ++i)
            EXPECT_LE(dots[i].distance(dots[i - 1]), 18.f + 1e-3f) << i;
        EXPECT_LT(dots.back().distance(c.b), 18.f);
    }
}

TEST(MapPathTest, APathOfNoLengthHasNoDots)
{
    // Four equal points leave no length to divide into steps.
    const engine::Vec2 p(40, 40);
    EXPECT_TRUE(buildPoints(p, p, p, p).empty());
}

}  // namespace
}  // namespace td::test
