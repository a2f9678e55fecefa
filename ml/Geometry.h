#pragma once
// Plane geometry in design units; angles in degrees, clockwise-positive like node rotation.
#include <vector>

#include "engine/base/Types.h"

// The signed angle from a to b, in (-180, 180].
float getAngle(const engine::Point& a, const engine::Point& b);
// The rotation that turns a node facing the positive x axis towards v.
float getDirectionByVector(const engine::Point& v);
// Distance from p to the infinite line through a and b.
float getDistance(const engine::Point& p, const engine::Point& a, const engine::Point& b);
// Distance from p to the segment ab when p projects onto it, else kFarDistance (also when a == b).
float distanse_pointToLineSegment(const engine::Point& a, const engine::Point& b, const engine::Point& p);
inline constexpr float kFarDistance = 1e37f;

// Resizes out to count points (none for count <= 0) on a counter-clockwise ring of the radius around the
// origin, the first at startAngle degrees.
void computePointsByRadius(std::vector<engine::Point>& out, float radius, int count, float startAngle);
// A random point on the circle (not inside it).
engine::Point getRandPointInPlace(const engine::Point& center, float radius);
