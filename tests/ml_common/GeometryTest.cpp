/*
 * Checks the angle, distance and circle helpers against values worked out by hand. Angles between
 * vectors grow clockwise, opposite to atan2, whereas the ring of points starts at and advances by
 * counterclockwise angles. Mixing the two conventions needs a change of sign.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/Random.h"
#include "ml/Geometry.h"

using engine::Point;

namespace
{

TEST(Geometry, AnglesAreClockwisePositiveDegrees)
{
    struct Case
    {
        Point a, b;
        float degrees;
    };
    // Length does not matter, just direction. A half turn comes out as -180, not 180.
    const Case cases[] = {
        {{1, 0}, {0, 1}, -90},   {{1, 0}, {0, -1}, 90}, {{1, 0}, {1, 1}, -45},
        {{1, 0}, {-1, 0}, -180}, {{2, 0}, {5, 0}, 0},   {{0, 1}, {1, 0}, 90},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(getAngle(c.a, c.b), c.degrees, 1e-4f) << c.b.x << "," << c.b.y;
    EXPECT_NEAR(getDirectionByVector(Point(0, 3)), -90, 1e-4f);
    EXPECT_NEAR(getDirectionByVector(Point(-1, -1)), 135, 1e-4f);
}

TEST(Geometry, DistanceToLineAndSegment)
{
    EXPECT_FLOAT_EQ(getDistance(Point(5, 3), Point(0, 0), Point(10, 0)), 3);
    EXPECT_FLOAT_EQ(getDistance(Point(20, -4), Point(0, 0), Point(10, 0)), 4);
    EXPECT_FLOAT_EQ(getDistance(Point(0, 0), Point(1, 0), Point(0, 1)), std::sqrt(0.5f));

    struct Case
    {
        Point a, b, p;
        float distance;
    };
    // The distance counts when the perpendicular foot falls on the segment, ends included: (10,
    // -2) gives 2. Past an end the answer is the far value, even for (11, 0), one unit away. A
    // segment of no length is far from its own point too.
    const Case cases[] = {
        {{0, 0}, {10, 0}, {5, 3}, 3},   {{0, 0}, {10, 0}, {11, 0}, 1e37f}, {{0, 0}, {10, 0}, {-1, 2}, 1e37f},
        {{0, 0}, {10, 0}, {10, -2}, 2}, {{0, 0}, {0, 10}, {4, 0}, 4},      {{3, 3}, {3, 3}, {3, 3}, 1e37f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(distanse_pointToLineSegment(c.a, c.b, c.p), c.distance) << c.p.x << "," << c.p.y;
    EXPECT_EQ(kFarDistance, 9.99999993e36f);
}

TEST(Geometry, PointsByRadiusFormACounterClockwiseRing)
{
    // The vector starts with seven entries to show that old contents are replaced, not appended
    // to.
    std::vector<Point> out(7);
    computePointsByRadius(out, 10, 4, 90);
    ASSERT_EQ(out.size(), 4u);
    const Point expected[] = {{0, 10}, {-10, 0}, {0, -10}, {10, 0}};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(out[i].equals(expected[i], 1e-4f)) << i;
    computePointsByRadius(out, 10, 0, 0);
    EXPECT_TRUE(out.empty());
}

TEST(Geometry, RandomPointLiesOnTheCircle)
{
    engine::Random48::global().seed48(3);
    for (int i = 0; i < 20; ++i)
    {
        Point p = getRandPointInPlace(Point(100, 50), 25);
        EXPECT_NEAR(p.distance(Point(100, 50)), 25, 1e-3f);
    }
}

}  // namespace
