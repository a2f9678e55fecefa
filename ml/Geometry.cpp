/*
 * Computes angles, distances and points on a circle, with the trigonometry done in double and
 * narrowed to float at the end.
 */
#include "ml/Geometry.h"

#include <algorithm>
#include <cmath>

#include "ml/Random.h"

namespace
{
// Pi rounded to a float, then widened.
constexpr double kPi = 3.1415927410125732;
}  // namespace

float getAngle(const engine::Point& a, const engine::Point& b)
{
    const double cross = static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    const double dot = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y;
    // The minus sign makes clockwise positive: from (1, 0) to (0, 1) cross is 1 and dot is 0,
    // which gives -90.
    return static_cast<float>(-std::atan2(cross, dot) * 180.0 / kPi);
}

float getDirectionByVector(const engine::Point& v)
{
    return getAngle(engine::Point(1, 0), v);
}

float getDistance(const engine::Point& p, const engine::Point& a, const engine::Point& b)
{
    // Twice the area of triangle abp; divided by the base ab it gives the height, so a and b must
    // differ.
    const float area = (p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x);
    return std::fabs(area) / (b - a).length();
}

float distanse_pointToLineSegment(const engine::Point& a, const engine::Point& b, const engine::Point& p)
{
    const engine::Point ab = b - a;
    const float t = (p - a).dot(ab) / ab.lengthSquared();
    // Written as a negation so that the NaN from 0 / 0, when a equals b, is rejected too.
    if (!(t >= 0.f && t <= 1.f))
        return kFarDistance;
    return p.distance(a + ab * t);
}

void computePointsByRadius(std::vector<engine::Point>& out, float radius, int count, float startAngle)
{
    // A negative count would otherwise turn into a huge size.
    out.resize(std::max(count, 0));
    for (int i = 0; i < count; ++i)
    {
        const double phi = 2 * kPi / count * i + startAngle * kPi / 180;
        out[i] = engine::Point(radius * std::cos(phi), radius * std::sin(phi));
    }
}

engine::Point getRandPointInPlace(const engine::Point& center, float radius)
{
    const double phi = rand_0_1() * 2 * kPi;
    return center + engine::Point(radius * std::cos(phi), radius * std::sin(phi));
}
