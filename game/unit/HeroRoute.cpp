/*
 * Builds a hero's way from the main-line points of the routes. checkRoute cuts the stretch between
 * two places out of one route; findOneRoute takes the first route that offers such a stretch, and
 * findTwoRoute joins stretches at a turning point and picks the cheapest result. finalizateRoute
 * then adds the walker's place and the destination, so it comes last. A search that fails leaves
 * its output alone, so pass in an empty list to recognise failure.
 */
#include "game/unit/HeroRoute.h"

#include <algorithm>
#include <cmath>

#include "ml/Geometry.h"

namespace
{

const float kWideFactor = 4;

// The first main-line point nearest to p; distances are compared from 9999, so a point farther than
// that from every one gives the first.
size_t nearestIndex(const HeroRoute::Points& points, const engine::Point& p)
{
    size_t index = 0;
    float best = 9999;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const float distance = points[i].distance(p);
        if (distance < best)
        {
            best = distance;
            index = i;
        }
    }
    return index;
}

float cost(const HeroRoute::Points& way)
{
    float sum = 0;
    // Squaring favours many short legs: one leg of 100 costs 10000, two of 50 cost 5000.
    for (size_t i = 1; i < way.size(); ++i)
        sum += (way[i] - way[i - 1]).lengthSquared();
    return sum;
}

}  // namespace

namespace HeroRoute
{

bool checkRoute(const TripleRoute& route, const engine::Point& a, const engine::Point& b, Points& out,
                bool wide)
{
    if (!checkPointOnRoute(a, route, kNearRoad * (wide ? kWideFactor : 1)) ||
        !checkPointOnRoute(b, route, kNearRoad))
        return false;
    const size_t from = nearestIndex(route.main, a);
    const size_t to = nearestIndex(route.main, b);
    out.clear();
    if (from == to)
    {
        out.push_back(route.main[from]);
        return true;
    }
    const int step = to > from ? 1 : -1;
    // Walks either way along the line: from 5 to 2 it adds points 5, 4 and 3.
    for (size_t i = from; i != to; i = static_cast<size_t>(static_cast<int>(i) + step))
        out.push_back(route.main[i]);
    return true;
}

void findOneRoute(const std::vector<TripleRoute>& routes, const engine::Point& from, const engine::Point& to,
                  Points& out)
{
    for (const TripleRoute& route : routes)
        if (checkRoute(route, from, to, out, true))
            return;
}

void findTwoRoute(const std::vector<TripleRoute>& routes, const engine::Point& from, const engine::Point& to,
                  Points& out)
{
    std::vector<const TripleRoute*> candidates;
    for (const TripleRoute& route : routes)
        if (checkPointOnRoute(from, route, kNearRoad * kWideFactor))
            candidates.push_back(&route);
    for (const TripleRoute& route : routes)
        if (checkPointOnRoute(to, route, kNearRoad))
            candidates.push_back(&route);
    std::vector<Points> ways;
    for (const TripleRoute* route : candidates)
        for (const engine::Point& turn : route->main)
        {
            Points leg;
            // Routes listed only for being near the destination drop out here, as the walker is
            // not near them.
            if (!checkRoute(*route, from, turn, leg, true))
                continue;
            // checkRoute leaves the end point out, and the next stretch has to start from the
            // turn.
            leg.push_back(turn);
            bool extended = false;
            for (const TripleRoute* next : candidates)
            {
                Points extension;
                if (!checkRoute(*next, leg.back(), to, extension, false))
                    continue;
                leg.insert(leg.end(), extension.begin(), extension.end());
                extended = true;
            }
            if (extended)
                ways.push_back(leg);
        }
    if (ways.empty())
        return;
    // The stable sort lets the way found first win among equal costs.
    std::stable_sort(ways.begin(), ways.end(),
                     [](const Points& a, const Points& b) { return cost(a) < cost(b); });
    out = ways.front();
}

void finalizateRoute(const engine::Point& from, const engine::Point& to, Points& way)
{
    // Added before the loop, so that at least the destination remains. An empty way would become a
    // straight line to it, so callers rule that out first.
    way.push_back(to);
    // From (10,0) with the way (0,0), (20,0), (40,0), the first point lies back at 180 degrees to
    // the next leg and is dropped; (20,0) lies ahead and stays.
    while (way.size() >= 2 && std::fabs(getAngle(way[0] - from, way[1] - way[0])) > 90)
        way.erase(way.begin());
    way.insert(way.begin(), from);
}

}  // namespace HeroRoute
