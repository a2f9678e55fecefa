/*
 * Tests ranges on the isometric map, with the vertical factor cached until it is reset.
 */
#include "game/EllipseRange.h"

#include <cmath>
#include <optional>

#include "ml/Config.h"

namespace
{
std::optional<float> g_isometricValue;
}  // namespace

float isometricValue()
{
    if (!g_isometricValue)
        g_isometricValue = Config::shared().get<float>("isometricValue");
    return *g_isometricValue;
}

void resetIsometricValue()
{
    g_isometricValue.reset();
}

// With a factor of 2, a point 30 straight below counts as 60 away and lies outside a radius of 50.
bool checkRadiusByEllipse(const engine::Point& a, const engine::Point& b, float radius)
{
    const float dx = a.x - b.x;
    const float dy = isometricValue() * std::fabs(a.y - b.y);
    return dx * dx + dy * dy <= radius * radius;
}
