#pragma once
// A route of the level: a main line with a lane on either side, for the units of one layer.
#include <vector>

#include "engine/base/Types.h"
#include "game/unit/UnitLayer.h"

struct TripleRoute
{
    // The layer of the units that use it.
    unsigned type = kUnitLayerEarth;
    // The route serves hero movement only.
    bool onlyforhero = false;
    std::vector<engine::Point> main;
    std::vector<engine::Point> left;
    std::vector<engine::Point> right;
};

// What a point's distance to a main line with fewer than two points reads as.
inline constexpr float kOffRouteDistance = 2e36f;

// True when the point lies closer than maxDistance to a segment of the route's main line (corners and
// ends included); the distance goes to outDistance when given.
bool checkPointOnRoute(const engine::Point& point, const TripleRoute& route, float maxDistance,
                       float* outDistance = nullptr);
// The same for the routes of the layer (every route for kUnitLayerAny); outDistance gets the distance
// to the first route that passes and is left alone when none does.
bool checkPointOnRoute(const std::vector<TripleRoute>& routes, const engine::Point& point, float maxDistance,
                       unsigned layer, float* outDistance = nullptr);
