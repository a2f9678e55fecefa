#include "game/TripleRoute.h"

#include <algorithm>

namespace
{

// The distance to the nearest point of the segment, its ends included: a point beside a bend or just
// past the end of a road is as near to it as it looks.
float distanceToSegment(const engine::Point& a, const engine::Point& b, const engine::Point& p)
{
    const engine::Point ab = b - a;
    const float lengthSquared = ab.lengthSquared();
    if (lengthSquared == 0)
        return p.distance(a);
    const float t = std::clamp((p - a).dot(ab) / lengthSquared, 0.f, 1.f);
    return p.distance(a + ab * t);
}

}  // namespace

bool checkPointOnRoute(const engine::Point& point, const TripleRoute& route, float maxDistance,
                       float* outDistance)
{
    float distance = kOffRouteDistance;
    for (size_t i = 1; i < route.main.size(); ++i)
        distance = std::min(distance, distanceToSegment(route.main[i - 1], route.main[i], point));
    if (outDistance)
        *outDistance = distance;
    return distance < maxDistance;
}

bool checkPointOnRoute(const std::vector<TripleRoute>& routes, const engine::Point& point, float maxDistance,
                       unsigned layer, float* outDistance)
{
    for (const TripleRoute& route : routes)
    {
        if (layer != kUnitLayerAny && route.type != layer)
            continue;
        float distance = 0;
        if (!checkPointOnRoute(point, route, maxDistance, &distance))
            continue;
        if (outDistance)
            *outDistance = distance;
        return true;
    }
    return false;
}
