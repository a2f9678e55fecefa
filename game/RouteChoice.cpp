/*
 * Picks the lane a creep walks and finds the route nearest to a point. Both functions search the
 * caller's routes and return pointers into them, so a result is good only while that vector is
 * unchanged. For creeps, the layer and index narrow the routes first, then the subtype selects the
 * line.
 */
#include "game/RouteChoice.h"

#include "engine/base/Assert.h"
#include "engine/base/Random.h"

namespace
{

std::vector<const TripleRoute*> candidates(const std::vector<TripleRoute>& routes, unsigned layer,
                                           unsigned routeIndex)
{
    // A direct hit is returned as a list of one, so the modulo in chooseCreepRoute always lands on
    // it.
    if (routeIndex < routes.size() && routes[routeIndex].type == layer && !routes[routeIndex].onlyforhero)
        return {&routes[routeIndex]};
    std::vector<const TripleRoute*> result;
    for (const TripleRoute& route : routes)
        if (route.type == layer)
            result.push_back(&route);
    return result;
}

const std::vector<engine::Point>& lane(const TripleRoute& route, RouteSubType subType)
{
    switch (subType)
    {
        case RouteSubType::main:
            return route.main;
        case RouteSubType::left:
            return route.left.empty() ? route.main : route.left;
        case RouteSubType::right:
            return route.right.empty() ? route.main : route.right;
        case RouteSubType::random:
            break;
    }
    // chooseCreepRoute replaces random before calling, so only the three real lanes are expected
    // here.
    TD_ASSERT(subType == RouteSubType::main || subType == RouteSubType::left ||
              subType == RouteSubType::right);
    return route.main;
}

}  // namespace

const std::vector<engine::Point>* chooseCreepRoute(const std::vector<TripleRoute>& routes, unsigned layer,
                                                   unsigned routeIndex, RouteSubType subType,
                                                   engine::Random48& random)
{
    std::vector<const TripleRoute*> found = candidates(routes, layer, routeIndex);
    if (found.empty())
        return nullptr;
    // Drawn even for a fixed subtype, so the generator moves on equally for each creep that has a
    // route. The cast needs main, left and right to have the values 0 to 2.
    const RouteSubType drawn = static_cast<RouteSubType>(random.next31() % 3);
    // With three candidates, index 5 takes the one at 5 % 3 = 2.
    const TripleRoute& route = *found[routeIndex % found.size()];
    const std::vector<engine::Point>& points = lane(route, subType == RouteSubType::random ? drawn : subType);
    return points.empty() ? nullptr : &points;
}

const TripleRoute* findNearestRoute(const std::vector<TripleRoute>& routes, const engine::Point& point,
                                    float& maxDistance, bool skipHeroOnly)
{
    const TripleRoute* nearest = nullptr;
    for (const TripleRoute& route : routes)
    {
        if (skipHeroOnly && route.onlyforhero)
            continue;
        float distance = 0;
        if (checkPointOnRoute(point, route, maxDistance, &distance))
        {
            nearest = &route;
            // Narrows the reach for the routes that follow: after a hit at 30, a route 40 away no
            // longer counts.
            maxDistance = distance;
        }
    }
    return nearest;
}
