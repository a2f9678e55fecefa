/*
 * Checks how a Mover walks along a route of points, turns to one of its allowed angles and loads
 * its settings from XML. setRoute puts the mover on the first point, and update carries it on by
 * speed times dt, with half speed straight up or down. Segment n leads from point n - 1 to point
 * n, and a number equal to the count of points means the route is done. Callbacks and angles are
 * set before setRoute where they matter, because setRoute itself can announce a position, turn the
 * mover or finish.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/base/Random.h"
#include "game/unit/Mover.h"
#include "tests/support/TestSupport.h"

namespace td::test
{
namespace
{

using engine::Point;

// The vector whose facing angle is `degrees` (clockwise from the positive x axis).
Point towards(float degrees)
{
    // The sine is negated because y grows upwards while the angles run clockwise: 90 degrees gives
    // (0, -1), straight down.
    const double radians = degrees * 3.14159265358979323846 / 180;
    return Point(static_cast<float>(std::cos(radians)), static_cast<float>(-std::sin(radians)));
}

Mover walker(float velocity, const std::vector<Point>& route)
{
    Mover mover;
    mover.setVelocity(velocity);
    mover.setRoute(route);
    return mover;
}

TEST(MoverTest, StepsAtItsSpeedAndHalfSpeedUpOrDown)
{
    struct Case
    {
        const char* what;
        std::vector<Point> route;
        Point after;
        unsigned segment;
    };
    // Velocity 40 and dt 0.1: a step of 4 sideways, 2 straight up or down.
    const Case cases[] = {
        {"right", {{0, 0}, {100, 0}}, {4, 0}, 1},
        {"left", {{0, 0}, {-100, 0}}, {-4, 0}, 1},
        {"down", {{0, 0}, {0, -100}}, {0, -2}, 1},
        {"up", {{0, 0}, {0, 100}}, {0, 2}, 1},
        // Three units from the next point: it counts as reached, the step goes on towards the one after.
        {"passes a near point", {{0, 0}, {3, 0}, {3, -100}}, Point(3, -100).normalized() * 2.06f, 2},
    };
    // In the last case the mover heads from (0, 0) straight for (3, -100) without stopping at (3,
    // 0). That way is almost vertical, so the step is just over 2, and the segment is already 2.
    for (const Case& c : cases)
    {
        Mover mover = walker(40, c.route);
        mover.update(0.1f);
        EXPECT_NEAR(mover.getPosition().x, c.after.x, 1e-2) << c.what;
        EXPECT_NEAR(mover.getPosition().y, c.after.y, 1e-2) << c.what;
        EXPECT_EQ(mover.getRouteCurrentSegment(), c.segment) << c.what;
    }
}

TEST(MoverTest, AnnouncesEveryPositionAndFinishesOnceAtTheEnd)
{
    Mover mover;
    std::vector<Point> positions;
    int finished = 0;
    // The callback has to be in place before setRoute, which announces the first point itself.
    mover.setOnChangePosition(
        [&](const Point& position, const Point& direction)
        {
            positions.push_back(position);
            EXPECT_EQ(direction, Point());
        });
    mover.setOnFinish([&] { ++finished; });
    mover.setVelocity(10);
    mover.setRoute({{0, 0}, {20, 0}});
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0], Point(0, 0));

    // The walk is over after five frames; the other five must neither announce a position nor
    // finish again.
    for (int frame = 0; frame < 10; ++frame)
        mover.update(0.5f);

    // 5 units a frame: the fourth frame walks onto 20, the fifth finds it reached (less than a step
    // away) and announces the place once more before finishing.
    const std::vector<Point> walked = {{0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}, {20, 0}};
    EXPECT_EQ(positions, walked);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(mover.getRouteCurrentSegment(), 2u);
}

TEST(MoverTest, StandsStillWithoutSpeedAndFinishesAnEmptyRouteAtOnce)
{
    int finished = 0;
    Mover mover;
    mover.setOnFinish([&] { ++finished; });
    mover.setRoute({});
    EXPECT_EQ(finished, 1);

    mover.setRoute({{5, 5}, {50, 5}});
    // No speed was set, so a whole second moves nothing and this route does not finish; the count
    // stays at the 1 from the empty route.
    mover.update(1);
    EXPECT_EQ(mover.getPosition(), Point(5, 5));
    EXPECT_EQ(finished, 1);
}

TEST(MoverTest, PicksTheFirstAllowedAngleWhoseWindowHoldsTheDirection)
{
    struct Case
    {
        float degrees;
        unsigned angle;
    };
    // Angles 0, 90, 180, 270 with threshold 45; the last chosen angle was 180.
    const Case cases[] = {
        {30, 0}, {100, 90}, {350, 0}, {200, 180}, {300, 270}, {135, 180},
    };
    // An angle's window reaches 45 degrees to both sides and wraps around at 360: 350 is 10 away
    // from 0, and 300 is 30 away from 270. 135 is 45 away from both 90 and 180, and the mover ends
    // at 180, the angle it had.
    for (const Case& c : cases)
    {
        Mover mover;
        mover.setAllowAngles({0, 90, 180, 270});
        mover.setAngleThresold(45);
        mover.setCurrentAngle(180);
        mover.setDirection(towards(c.degrees));
        EXPECT_EQ(mover.getCurrentAngle(), c.angle) << c.degrees;
    }
}

TEST(MoverTest, ABorderDirectionAZeroVectorAndNoAnglesKeepTheAngle)
{
    Mover mover;
    mover.setAllowAngles({0, 90, 180, 270});
    mover.setAngleThresold(45);
    mover.setCurrentAngle(180);
    // Exactly 45 degrees lies on the border of the windows of 0 and 90.
    mover.setDirection(Point(1, -1));
    EXPECT_EQ(mover.getCurrentAngle(), 180u);
    // A zero vector points nowhere, so it must not turn the mover.
    mover.setDirection(Point());
    EXPECT_EQ(mover.getCurrentAngle(), 180u);

    // With no allowed angles there is nothing to choose from: a direction leaves the angle at 7,
    // and a random angle is 0.
    Mover still;
    still.setCurrentAngle(7);
    still.setDirection(Point(1, 0));
    EXPECT_EQ(still.getCurrentAngle(), 7u);
    EXPECT_EQ(still.getRandomAngle(), 0u);
}

TEST(MoverTest, FacesAlongTheRouteAsItWalks)
{
    Mover mover;
    mover.setAllowAngles({0, 90, 180, 270});
    mover.setAngleThresold(45);
    mover.setVelocity(40);
    // Clockwise angles: down the screen is 90.
    mover.setRoute({{0, 0}, {0, -10}, {30, -10}});
    // setRoute already turns the mover along the first segment, before any update.
    EXPECT_EQ(mover.getCurrentAngle(), 90u);
    std::vector<unsigned> angles;
    for (int frame = 0; frame < 8; ++frame)
    {
        mover.update(0.1f);
        angles.push_back(mover.getCurrentAngle());
    }
    // Down 2 a frame to y = -8 (within one step of the corner), then right 4 a frame.
    const std::vector<unsigned> expected = {90, 90, 90, 90, 0, 0, 0, 0};
    // From (0, -8) the way to (30, -10) is about 4 degrees, inside the window of 0, so the fifth
    // frame already faces right.
    EXPECT_EQ(angles, expected);
}

TEST(MoverTest, RandomAngleIsOneOfTheAllowedDrawnFromTheEngineGenerator)
{
    Mover mover;
    mover.setAllowAngles({45, 135, 225});
    engine::Random48::global().seed48(7);
    std::vector<unsigned> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(mover.getRandomAngle());
    // Seeding the shared generator with 7 again has to repeat the same draws. Anything else
    // drawing from it inside the loops would break the match.
    engine::Random48::global().seed48(7);
    for (int i = 0; i < 20; ++i)
    {
        unsigned angle = mover.getRandomAngle();
        EXPECT_EQ(angle, first[i]);
        EXPECT_TRUE(angle == 45 || angle == 135 || angle == 225) << angle;
    }
}

TEST(MoverTest, LoadsAnglesAndThresoldAndLogsBadValues)
{
    struct Case
    {
        const char* xml;
        std::vector<unsigned> angles;
        unsigned thresold;
        const char* logged;
    };
    // A fraction is dropped, so 45.7 becomes 45. Bad entries of the angle list are left out while
    // the good ones stay, a negative threshold becomes 0, and one that is not a number keeps the
    // old value. Missing elements change nothing and log nothing.
    const Case cases[] = {
        {R"(<mover><params><allowangles value="0,90,180,270"/><thresold value="45.7"/></params></mover>)",
         {0, 90, 180, 270},
         45,
         nullptr},
        {R"(<mover><params><allowangles value="0,-90,east,180"/></params></mover>)",
         {0, 180},
         9,
         "allowed angle [-90]"},
        {R"(<mover><params><thresold value="-3"/></params></mover>)", {1, 2}, 0, "thresold [-3] is below 0"},
        {R"(<mover><params><thresold value="wide"/></params></mover>)", {1, 2}, 9, "thresold [wide]"},
        {R"(<mover/>)", {1, 2}, 9, nullptr},
    };
    for (const Case& c : cases)
    {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml));
        Mover mover;
        // These values differ from those in the XML, so a kept setting can be told from a loaded
        // one.
        mover.setAllowAngles({1, 2});
        mover.setAngleThresold(9);
        LogCapture log;
        mover.load(doc.first_child(), "ini/units/tank.xml");
        EXPECT_EQ(mover.getAllowAngles(), c.angles) << c.xml;
        EXPECT_EQ(mover.getAngleThresold(), c.thresold) << c.xml;
        if (c.logged)
            EXPECT_TRUE(log.contains(std::string("ini/units/tank.xml: mover: ") + c.logged)) << c.xml;
        else
            EXPECT_TRUE(log.lines().empty()) << c.xml;
    }
}

TEST(MoverTest, SegmentPercentIsTheSquareOfTheWalkedFraction)
{
    Mover mover = walker(10, {{0, 0}, {10, 0}, {10, 10}, {10, 10}});
    EXPECT_EQ(mover.getRouteCurrentSegmentPercent(), 0) << "not yet past the first point";
    mover.update(0.25f);
    mover.update(0.25f);
    // At (5, 0): half of the segment from point 0 to point 1.
    EXPECT_EQ(mover.getRouteCurrentSegment(), 1u);
    // Half of the segment is walked, and 0.5 squared is 0.25.
    EXPECT_FLOAT_EQ(mover.getRouteCurrentSegmentPercent(), 0.25f);

    // A segment of two equal points has nothing left to walk.
    mover.setRouteCurrentSegment(3, true);
    EXPECT_EQ(mover.getRouteCurrentSegmentPercent(), 0);
    mover.setRouteCurrentSegment(4, true);
    EXPECT_EQ(mover.getRouteCurrentSegmentPercent(), 0) << "past the end";
}

TEST(MoverTest, CatchesUpWithTheReportedSegment)
{
    struct Case
    {
        unsigned current;
        unsigned requested;
        float velocity;
    };
    // A mover one segment behind the report speeds up by a factor of 1.1, from 10 to 11, and one
    // ahead slows down by the same factor, to about 9.09. The speed stays at 10 when both agree,
    // when the mover is still on segment 0, and when its segment 3 is past the three points.
    const Case cases[] = {
        {1, 2, 11}, {2, 1, 10 / 1.1f}, {1, 1, 10}, {0, 2, 10}, {3, 5, 10},
    };
    for (const Case& c : cases)
    {
        Mover mover = walker(10, {{0, 0}, {10, 0}, {20, 0}});
        mover.setRouteCurrentSegment(c.current, true);
        // With false the number is a report to compare with: the mover keeps its own segment.
        mover.setRouteCurrentSegment(c.requested, false);
        EXPECT_EQ(mover.getRouteCurrentSegment(), c.current);
        mover.setRouteCurrentSegmentPercent(0.5f);
        EXPECT_FLOAT_EQ(mover.getVelocity(), c.velocity) << c.current << " " << c.requested;
    }
}

}  // namespace
}  // namespace td::test
