#pragma once
// The board's route queries: the lane a new creep walks and the route nearest to a point.
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/Types.h"
#include "game/TripleRoute.h"
#include "game/unit/RouteSubType.h"

// The lane for a creep of the layer: the route at routeIndex when it is of the layer and not for heroes
// only, else the routes of the layer taken by routeIndex modulo their number; a random subtype picks a
// lane with the generator (one draw whatever the subtype; a board passes its own). A lane without
// points gives the main line. Null when the level has no route for the layer, or the chosen one has no
// points.
const std::vector<engine::Point>* chooseCreepRoute(const std::vector<TripleRoute>& routes, unsigned layer,
                                                   unsigned routeIndex, RouteSubType subType,
                                                   engine::Random48& random = engine::Random48::global());

// The route whose main line comes closest to the point, closer than maxDistance, which is lowered to
// that distance; hero-only routes are left out with skipHeroOnly. Null when none is within reach.
const TripleRoute* findNearestRoute(const std::vector<TripleRoute>& routes, const engine::Point& point,
                                    float& maxDistance, bool skipHeroOnly);
