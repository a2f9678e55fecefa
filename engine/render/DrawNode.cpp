/*
 * Records shapes in call order for a backend to read through getShapes() when accept() hands it
 * the node. Each draw call appends one entry and renders nothing itself, so shapes stay until
 * clear(). Rectangles are reduced to four corner points and kept as closed lines or as polygons.
 */
#include "engine/render/DrawNode.h"

#include <algorithm>

#include "engine/node/NodeVisitor.h"

namespace engine
{

DrawNode* DrawNode::create()
{
    DrawNode* node = new DrawNode();
    return autoreleasedOrNull(node, node->init());
}

// Goes round the perimeter, since the points are joined in order: (0,0) and (4,2) give (0,0),
// (4,0), (4,2), (0,2).
static std::vector<Vec2> corners(const Vec2& a, const Vec2& b)
{
    return {a, Vec2(b.x, a.y), b, Vec2(a.x, b.y)};
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    Shape shape;
    shape.kind = Kind::LINES;
    shape.points = corners(origin, destination);
    shape.color = color;
    shape.closed = true;
    _shapes.push_back(std::move(shape));
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    // Border width 0 means no outline, so the border colour passed here does not matter.
    drawPolygon(corners(origin, destination), color, 0.f, Color4F());
}

void DrawNode::drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor)
{
    // Fewer than three vertices enclose no area; such a call is dropped silently.
    if (vertices.size() < 3)
        return;
    Shape shape;
    shape.kind = Kind::POLYGON;
    shape.points = vertices;
    shape.color = fillColor;
    // A negative width becomes 0, that is, no outline.
    shape.borderWidth = std::max(0.f, borderWidth);
    shape.borderColor = borderColor;
    shape.closed = true;
    _shapes.push_back(std::move(shape));
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color)
{
    Shape shape;
    shape.kind = Kind::DOT;
    shape.points = {position};
    shape.radius = radius;
    shape.color = color;
    _shapes.push_back(std::move(shape));
}

// `closed` stays false, so the line is not drawn back to its start.
void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color)
{
    Shape shape;
    shape.kind = Kind::LINES;
    shape.points = {from, to};
    shape.color = color;
    _shapes.push_back(std::move(shape));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color)
{
    Shape shape;
    shape.kind = Kind::SEGMENT;
    shape.points = {from, to};
    shape.radius = radius;
    shape.color = color;
    _shapes.push_back(std::move(shape));
}

Rect DrawNode::getShapesBoundingBox() const
{
    bool any = false;
    Rect box;
    for (const Shape& shape : _shapes)
    {
        // Dots and segments reach `radius` beyond their points, polygons at most their border
        // width; for lines this is 0.
        float grow =
            shape.kind == Kind::DOT || shape.kind == Kind::SEGMENT ? shape.radius : shape.borderWidth;
        for (const Vec2& p : shape.points)
        {
            // A dot at (5,5) with radius 2 gives a box from (3,3), 4 wide and 4 high.
            Rect r(p.x - grow, p.y - grow, 2 * grow, 2 * grow);
            // The first box replaces the zero start value, which could otherwise stretch the
            // result to the origin.
            box = any ? box.unionWithRect(r) : r;
            any = true;
        }
    }
    return box;
}

void DrawNode::accept(NodeVisitor& visitor)
{
    visitor.visitDrawNode(*this);
}

}  // namespace engine
