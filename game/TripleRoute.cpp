#include "game/TripleRoute.h"

#include <algorithm>

#include "ml/Geometry.h"

bool checkPointOnRoute(const engine::Point& point, const TripleRoute& route, float maxDistance,
                       float* outDistance)
{
    float distance = kOffRouteDistance;
    for (size_t i = 1; i < route.main.size(); ++i)
        distance = std::min(distance, distanse_pointToLineSegment(route.main[i - 1], route.main[i], point));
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
