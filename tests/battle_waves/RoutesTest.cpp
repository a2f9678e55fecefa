/*
 * Checks how routes are read from map XML, how a creep gets its route and lane, and how points are
 * measured against main lines. readRoutes returns a vector ordered by route index, and the other
 * functions work on such a vector. chooseCreepRoute and findNearestRoute return pointers into it,
 * or null, so it has to outlive their results. Distances come back through an argument, and what a
 * miss leaves there differs from function to function. Random lanes are drawn from the global
 * engine generator, which is seeded before draws are compared.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/base/Random.h"
#include "game/RouteChoice.h"
#include "game/RoutesReader.h"
#include "game/TripleRoute.h"
#include "tests/support/TestSupport.h"

namespace td::test
{
namespace
{

using engine::Point;
using Points = std::vector<Point>;

// A straight route along y = `y` from x 0 to 100, its lanes 10 above and below.
TripleRoute straight(float y, unsigned type = kUnitLayerEarth, bool heroOnly = false)
{
    TripleRoute route;
    route.type = type;
    route.onlyforhero = heroOnly;
    route.main = {{0, y}, {100, y}};
    route.left = {{0, y + 10}, {100, y + 10}};
    route.right = {{0, y - 10}, {100, y - 10}};
    return route;
}

std::vector<TripleRoute> read(const char* xml, const char* file = "ini/maps/map0.xml")
{
    pugi::xml_document doc;
    // An ASSERT macro returns without a value, so it cannot be used in a function that returns the
    // routes.
    EXPECT_TRUE(doc.load_string(xml));
    return readRoutes(doc.child("routes"), file);
}

TEST(RoutesTest, ReadsRoutesInIndexOrderAndLeavesOutADuplicateIndex)
{
    LogCapture log;
    // The name attribute decides the place in the result, not the order in the file or the tag, so
    // the road named 0 comes first. Of the two routes named 1 the earlier one stays, and the sea
    // route is dropped. A route without a type is an earth route.
    std::vector<TripleRoute> routes = read(R"(<routes>
        <route name="1" type="sky">
          <main><p x="0" y="0"/><p x="10" y="5"/></main>
          <left><p x="0" y="3"/></left><right><p x="0" y="-3"/></right>
        </route>
        <road name="0" onlyforhero="yes"><main><p x="1" y="2"/><p x="3" y="4"/></main></road>
        <route name="1" type="sea"><main><p x="9" y="9"/><p x="8" y="8"/></main></route>
      </routes>)");
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes[0].type, kUnitLayerEarth);
    EXPECT_TRUE(routes[0].onlyforhero);
    EXPECT_EQ(routes[0].main, (Points{{1, 2}, {3, 4}}));
    EXPECT_EQ(routes[1].type, kUnitLayerSky);
    EXPECT_FALSE(routes[1].onlyforhero);
    EXPECT_EQ(routes[1].main, (Points{{0, 0}, {10, 5}}));
    EXPECT_EQ(routes[1].left, (Points{{0, 3}}));
    EXPECT_EQ(routes[1].right, (Points{{0, -3}}));
    EXPECT_TRUE(log.contains("ini/maps/map0.xml: route 1: duplicate routes by index. index[1]"));
    EXPECT_EQ(log.lines().size(), 1u) << "a hero-only route needs no lanes";
}

TEST(RoutesTest, BadRouteDataIsLoggedWithTheFile)
{
    struct Case
    {
        const char* xml;
        const char* logged;
    };
    // The first case has no routes element, so read passes on an empty node. The routes in the
    // others have no name and are reported as route 0. Only the expected message is looked for, so
    // further messages do not fail a case.
    const Case cases[] = {
        {"<level/>", "ini/maps/map0.xml: routes: routesXml Node not found"},
        {R"(<routes><r><main><p x="east" y="1"/><p x="2" y="1"/></main><left><p/></left><right><p/></right>
            </r></routes>)",
         "x [east] is not a number; using 0"},
        {R"(<routes><r type="moon"><main><p/><p x="1"/></main><left><p/></left><right><p/></right></r></routes>)",
         "type [moon] is not a unit layer; earth is used"},
        {R"(<routes><r><main><p/></main><left><p/></left><right><p/></right></r></routes>)",
         "route 0: the main line has fewer than two points"},
        {R"(<routes><r><main><p/><p x="1"/></main><left><p/></left></r></routes>)",
         "route 0: a side lane has no points; its creeps walk the main line"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        read(c.xml);
        EXPECT_TRUE(log.contains(c.logged)) << c.xml;
    }
}

TEST(RoutesTest, RouteSubTypeTexts)
{
    struct Case
    {
        const char* text;
        RouteSubType subType;
    };
    // The match is exact and case-sensitive, so Left is not left. Text that is not known falls
    // back to random, as do -1 and an empty string.
    const Case cases[] = {
        {"random", RouteSubType::random}, {"-1", RouteSubType::random},   {"main", RouteSubType::main},
        {"left", RouteSubType::left},     {"right", RouteSubType::right}, {"Left", RouteSubType::random},
        {"0", RouteSubType::random},      {"", RouteSubType::random},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strToRouteSubType(c.text), c.subType) << c.text;
}

TEST(RoutesTest, ACreepTakesItsRouteOrOneOfItsLayerByIndex)
{
    // 0 and 1 earth, 2 sky, 3 earth for heroes only.
    const std::vector<TripleRoute> routes = {straight(0), straight(100), straight(200, kUnitLayerSky),
                                             straight(300, kUnitLayerEarth, true)};
    struct Case
    {
        unsigned layer;
        unsigned routeIndex;
        RouteSubType subType;
        const Points* lane;
    };
    // The index is used directly when that route has the creep's layer and is not for heroes only.
    // Otherwise it is taken modulo the number of routes of the layer, and a hero-only route still
    // counts among those: 7 modulo 3 is route 1, while index 2 ends on route 3. Sky has a single
    // route, so index 0 leads to route 2. Sea has none, which gives null.
    const Case cases[] = {
        {kUnitLayerEarth, 0, RouteSubType::main, &routes[0].main},
        {kUnitLayerEarth, 1, RouteSubType::left, &routes[1].left},
        // Route 2 is of another layer: the earth routes 0, 1 and 3 are the candidates, 2 modulo 3 is 3.
        {kUnitLayerEarth, 2, RouteSubType::right, &routes[3].right},
        // Route 3 is for heroes only: 3 modulo 3 is route 0.
        {kUnitLayerEarth, 3, RouteSubType::main, &routes[0].main},
        {kUnitLayerEarth, 7, RouteSubType::main, &routes[1].main},
        {kUnitLayerSky, 0, RouteSubType::left, &routes[2].left},
        {kUnitLayerSky, 2, RouteSubType::right, &routes[2].right},
        {kUnitLayerSea, 0, RouteSubType::main, nullptr},
    };
    // The comparison is between addresses, so a copy of the right lane would not pass.
    for (const Case& c : cases)
        EXPECT_EQ(chooseCreepRoute(routes, c.layer, c.routeIndex, c.subType), c.lane)
            << c.layer << " " << c.routeIndex;

    // Route index 2 on a level with the routes 0 and 1 of the creep's layer: route 0.
    const std::vector<TripleRoute> two = {straight(0), straight(100)};
    EXPECT_EQ(chooseCreepRoute(two, kUnitLayerEarth, 2, RouteSubType::main), &two[0].main);
    EXPECT_EQ(chooseCreepRoute({}, kUnitLayerEarth, 0, RouteSubType::main), nullptr) << "no routes at all";
}

TEST(RoutesTest, ARandomLaneIsOneDrawOfTheEngineGenerator)
{
    const std::vector<TripleRoute> routes = {straight(0)};
    // The order matters: a draw modulo 3 of 0 is the main line, 1 the left lane and 2 the right.
    const Points* lanes[] = {&routes[0].main, &routes[0].left, &routes[0].right};
    // A second generator with the same seed foretells the draws of the global one.
    engine::Random48 expected(11);
    engine::Random48::global().seed48(11);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(chooseCreepRoute(routes, kUnitLayerEarth, 0, RouteSubType::random),
                  lanes[expected.next31() % 3]);

    // A fixed lane draws too, so the stream does not depend on the lanes of the wave list.
    chooseCreepRoute(routes, kUnitLayerEarth, 0, RouteSubType::left);
    expected.next31();
    // Equal states show that exactly one number was drawn for each choice, the fixed lane
    // included.
    EXPECT_EQ(engine::Random48::global().state(), expected.state());
}

TEST(RoutesTest, ALaneWithoutPointsGivesTheMainLineAndNoPointsGiveNoRoute)
{
    std::vector<TripleRoute> routes = {straight(0)};
    routes[0].left.clear();
    EXPECT_EQ(chooseCreepRoute(routes, kUnitLayerEarth, 0, RouteSubType::left), &routes[0].main);
    EXPECT_EQ(chooseCreepRoute(routes, kUnitLayerEarth, 0, RouteSubType::right), &routes[0].right);
    // The left lane is still empty, so with the main line gone as well there is nothing to fall
    // back on.
    routes[0].main.clear();
    EXPECT_EQ(chooseCreepRoute(routes, kUnitLayerEarth, 0, RouteSubType::left), nullptr);
}

TEST(RoutesTest, TheNearestRouteLowersTheReachToItsDistance)
{
    // Main lines at y 0 and 100, a hero-only one at 40 and a sky one at 60: the layer is not compared.
    const std::vector<TripleRoute> routes = {straight(0), straight(100), straight(40, kUnitLayerEarth, true),
                                             straight(60, kUnitLayerSky)};
    struct Case
    {
        Point point;
        float reach;
        bool skipHeroOnly;
        const TripleRoute* route;
        float distance;
    };
    // The reach goes in as the limit and comes out as the distance found; a miss leaves it as it
    // was. At (50, 45) the hero-only route is 5 away, and when it is skipped the sky route at 15
    // is the nearest. (250, 0) is 150 from the closest end, beyond the limit of 100.
    const Case cases[] = {
        {{50, 45}, 100, false, &routes[2], 5},
        {{50, 45}, 100, true, &routes[3], 15},
        {{50, 95}, 100, true, &routes[1], 5},
        {{50, 20}, 10, true, nullptr, 10},
        // Past the end of a main line, as far as from its last point; farther than the reach from all.
        {{150, 0}, 100, false, &routes[0], 50},
        {{250, 0}, 100, false, nullptr, 100},
    };
    for (const Case& c : cases)
    {
        // A copy is passed because the call overwrites it.
        float reach = c.reach;
        EXPECT_EQ(findNearestRoute(routes, c.point, reach, c.skipHeroOnly), c.route) << c.point.y;
        EXPECT_FLOAT_EQ(reach, c.distance) << c.point.y;
    }
}

TEST(RoutesTest, APointIsOnARouteCloserThanTheDistanceToASegmentOfItsMainLine)
{
    TripleRoute bent;
    bent.main = {{0, 0}, {100, 0}, {100, 100}};
    struct Case
    {
        Point point;
        float maxDistance;
        bool on;
        float distance;
    };
    // The limit itself is not close enough: a distance of 3 fails against 3. The distance is
    // written on a miss too, as the last case shows with 10. At the corner it is measured to the
    // point (100, 0), 3 away in x and in y, hence the root of 18.
    const Case cases[] = {
        {{50, 3}, 5, true, 3},
        {{50, 3}, 3, false, 3},
        {{96, 50}, 5, true, 4},
        // Outside the corner, projecting onto neither segment: as near as the corner itself.
        {{103, -3}, 5, true, std::sqrt(18.f)},
        // Past the end of the road.
        {{100, 104}, 5, true, 4},
        {{100, 110}, 5, false, 10},
    };
    for (const Case& c : cases)
    {
        float distance = -1;
        EXPECT_EQ(checkPointOnRoute(c.point, bent, c.maxDistance, &distance), c.on) << c.point.x;
        EXPECT_FLOAT_EQ(distance, c.distance) << c.point.x;
    }
    TripleRoute dot;
    dot.main = {{0, 0}};
    float distance = 0;
    // One point makes no segment, so even a point lying on it with a huge limit is off the route,
    // and the distance is set to kOffRouteDistance.
    EXPECT_FALSE(checkPointOnRoute(Point(0, 0), dot, 1e30f, &distance));
    EXPECT_FLOAT_EQ(distance, kOffRouteDistance);
}

TEST(RoutesTest, TheListFormTestsTheRoutesOfTheLayerOrAll)
{
    const std::vector<TripleRoute> routes = {straight(0), straight(50, kUnitLayerSea)};
    struct Case
    {
        unsigned layer;
        bool on;
        float distance;
    };
    // The point (20, 44) lies 44 from the earth route and 6 from the sea route.
    const Case cases[] = {
        {kUnitLayerEarth, false, -1},
        {kUnitLayerSea, true, 6},
        {kUnitLayerAny, true, 6},
        {kUnitLayerSky, false, -1},
    };
    for (const Case& c : cases)
    {
        // Unlike the form for a single route, a miss here leaves the distance alone, so the -1
        // survives when the layer has no route or its route is too far away.
        float distance = -1;
        EXPECT_EQ(checkPointOnRoute(routes, Point(20, 44), 10, c.layer, &distance), c.on) << c.layer;
        EXPECT_FLOAT_EQ(distance, c.distance) << c.layer;
    }
    float distance = -1;
    EXPECT_TRUE(checkPointOnRoute(routes, Point(20, 4), 10, kUnitLayerAny, &distance));
    EXPECT_FLOAT_EQ(distance, 4) << "the first route that passes";
}

}  // namespace
}  // namespace td::test
