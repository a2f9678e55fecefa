#pragma once
// The ways a hero walks: only along the main lines of the level's routes, never across open ground. A
// way follows one route, or changes route once where two come close.
#include <vector>

#include "engine/base/Types.h"
#include "game/TripleRoute.h"

namespace HeroRoute
{
using Points = std::vector<engine::Point>;

// How near a route's main line a destination must lie, and the walker when `wide` (four times that).
inline constexpr float kNearRoad = 50;

// When a lies near the route's main line (within four times kNearRoad when wide) and b within
// kNearRoad: out = the main-line points from the one nearest to a towards the one nearest to b, the
// latter left out (or that one point when both are the same). Otherwise out is left alone.
bool checkRoute(const TripleRoute& route, const engine::Point& a, const engine::Point& b, Points& out,
                bool wide);
// The first route, in order, that leads from `from` to `to`; out is left alone when none does.
void findOneRoute(const std::vector<TripleRoute>& routes, const engine::Point& from, const engine::Point& to,
                  Points& out);
// The cheapest way (the sum of the squared lengths of its legs) that starts on a route near `from` and
// changes once to a route that leads to `to`; out is left alone when there is none.
void findTwoRoute(const std::vector<TripleRoute>& routes, const engine::Point& from, const engine::Point& to,
                  Points& out);
// Ends the way at `to`, skips its first points while they lie behind the walker at `from`, and starts it
// at `from`.
void finalizateRoute(const engine::Point& from, const engine::Point& to, Points& way);
}  // namespace HeroRoute
