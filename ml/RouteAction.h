#pragma once
// Moving a node along a polyline at a constant speed.
#include <vector>

#include "engine/base/Types.h"

namespace engine
{
class Sequence;
}

// One move per point after the first, each taking its length / speed seconds; the node is expected to
// stand on the first point. A speed that is not positive moves nothing (logged once).
engine::Sequence* createRouteAction(const std::vector<engine::Point>& points, float speed);
