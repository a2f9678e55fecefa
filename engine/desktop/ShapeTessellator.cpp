/*
 * Each shape given to add() becomes one or more convex polygons, which fan() cuts into triangles.
 * Lines turn into thin rectangles, borders into one quad per edge, and dots and segments into
 * points along arcs. Every corner passes through vertex(), which applies the tint and returns the
 * position that the index list refers to. Shapes pile up in call order until clear() empties both
 * lists together, since the indices mean nothing without their vertices.
 */
#include "engine/desktop/ShapeTessellator.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr int kCircleSegments = 32;

// Clamps before scaling, because a colour times the tint may leave 0..1 and would not fit a byte.
// 0.5 gives 127.5, which rounds to 128.
uint8_t toByte(float channel)
{
    return uint8_t(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f));
}

// Both ends are included, so 32 segments give 33 points. On a full circle the last point falls on
// the first, which only adds a triangle of practically no area.
std::vector<Vec2> arc(const Vec2& centre, float radius, float fromAngle, float span, int segments)
{
    std::vector<Vec2> points;
    for (int i = 0; i <= segments; ++i)
    {
        float angle = fromAngle + span * float(i) / float(segments);
        points.emplace_back(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    }
    return points;
}

// Shoelace sum: the sign tells the winding, which outline() uses to find the outer side.
float signedArea(const std::vector<Vec2>& polygon)
{
    float area = 0.f;
    for (size_t i = 0; i < polygon.size(); ++i)
        area += polygon[i].cross(polygon[(i + 1) % polygon.size()]);
    return area / 2;
}
}  // namespace

void ShapeTessellator::clear()
{
    _vertices.clear();
    _indices.clear();
}

uint16_t ShapeTessellator::vertex(const Vec2& p, const Color4F& color)
{
    BatchVertex v;
    v.x = p.x;
    v.y = p.y;
    v.r = toByte(color.r * _tint.r);
    v.g = toByte(color.g * _tint.g);
    v.b = toByte(color.b * _tint.b);
    v.a = toByte(color.a * _tint.a);
    _vertices.push_back(v);
    return uint16_t(_vertices.size() - 1);
}

// All triangles share the first point, so n points give n - 2 triangles. This covers the polygon
// correctly only when it is convex.
void ShapeTessellator::fan(const std::vector<Vec2>& convex, const Color4F& color)
{
    if (convex.size() < 3)
        return;
    uint16_t first = vertex(convex[0], color);
    uint16_t previous = vertex(convex[1], color);
    for (size_t i = 2; i < convex.size(); ++i)
    {
        uint16_t next = vertex(convex[i], color);
        _indices.insert(_indices.end(), {first, previous, next});
        previous = next;
    }
}

void ShapeTessellator::band(const Vec2& from, const Vec2& to, float halfWidth, const Color4F& color)
{
    Vec2 along = (to - from).normalized();
    if (along == Vec2())
        along = Vec2(1.f, 0.f);
    // The direction turned a quarter. From (0,0) to (10,0) with half width 1 the corners are
    // (0,-1), (10,-1), (10,1) and (0,1); the ends are flush with the points.
    Vec2 side = Vec2(-along.y, along.x) * halfWidth;
    fan({from - side, to - side, to + side, from + side}, color);
}

void ShapeTessellator::outline(const std::vector<Vec2>& convex, float width, const Color4F& color)
{
    size_t n = convex.size();
    if (n < 2)
        return;
    // The border grows outwards from the edges; corners are mitred.
    float outward = signedArea(convex) >= 0.f ? 1.f : -1.f;
    std::vector<Vec2> outer(n);
    for (size_t i = 0; i < n; ++i)
    {
        const Vec2& previous = convex[(i + n - 1) % n];
        const Vec2& next = convex[(i + 1) % n];
        Vec2 e1 = (convex[i] - previous).normalized(), e2 = (next - convex[i]).normalized();
        Vec2 n1(e1.y * outward, -e1.x * outward), n2(e2.y * outward, -e2.x * outward);
        Vec2 miter = (n1 + n2).normalized();
        // Dividing by the cosine keeps the border at full width across both edges: a square corner
        // moves out by about 1.41 widths. The floor of 0.25 limits a sharp corner to 4 widths and
        // avoids a division by zero.
        float cosine = std::max(miter.dot(n1), 0.25f);
        outer[i] = convex[i] + miter * (width / cosine);
    }
    for (size_t i = 0; i < n; ++i)
    {
        size_t j = (i + 1) % n;
        fan({convex[i], convex[j], outer[j], outer[i]}, color);
    }
}

void ShapeTessellator::add(const DrawNode::Shape& shape)
{
    const std::vector<Vec2>& points = shape.points;
    switch (shape.kind)
    {
        case DrawNode::Kind::LINES:
            for (size_t i = 0; i + 1 < points.size(); ++i)
                band(points[i], points[i + 1], _lineWidth / 2, shape.color);
            // With two points the closing line would only draw the same line again.
            if (shape.closed && points.size() > 2)
                band(points.back(), points.front(), _lineWidth / 2, shape.color);
            break;
        case DrawNode::Kind::POLYGON:
            // A fully transparent fill adds no triangles, but the border below is still drawn.
            if (shape.color.a > 0.f)
                fan(points, shape.color);
            if (shape.borderWidth > 0.f)
                outline(points, shape.borderWidth, shape.borderColor);
            break;
        case DrawNode::Kind::DOT:
            if (!points.empty() && shape.radius > 0.f)
                fan(arc(points[0], shape.radius, 0.f, 2 * kPi, kCircleSegments), shape.color);
            break;
        case DrawNode::Kind::SEGMENT:
        {
            if (points.size() < 2 || shape.radius <= 0.f)
                break;
            // One convex outline: a half circle round each end.
            Vec2 d = points[1] - points[0];
            // Two equal points have no direction; with angle 0 the two half circles make a full
            // circle.
            float angle = d == Vec2() ? 0.f : std::atan2(d.y, d.x);
            std::vector<Vec2> capsule =
                arc(points[1], shape.radius, angle - kPi / 2, kPi, kCircleSegments / 2);
            // Starts where the first half circle ended, so the joins between the two arcs form the
            // straight sides: 17 points each, 34 in all.
            std::vector<Vec2> back = arc(points[0], shape.radius, angle + kPi / 2, kPi, kCircleSegments / 2);
            capsule.insert(capsule.end(), back.begin(), back.end());
            fan(capsule, shape.color);
            break;
        }
    }
}

}  // namespace engine
