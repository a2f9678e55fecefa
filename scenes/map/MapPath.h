#pragma once
// The dotted path between two locations of the world map: dots 18 units apart along a cubic Bezier.
#include <vector>

#include "engine/base/Types.h"

// The dots from a towards b, with a's and b's control points; a itself carries no dot.
std::vector<engine::Vec2> buildPoints(const engine::Vec2& a, const engine::Vec2& controlA,
                                      const engine::Vec2& controlB, const engine::Vec2& b);
