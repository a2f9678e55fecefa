#pragma once
// A node that keeps a list of simple coloured shapes in its own space; the backend tessellates them.
#include <vector>

#include "engine/node/Node.h"

namespace engine
{

class DrawNode : public Node
{
public:
    enum class Kind
    {
        // `points` joined by one-pixel lines, closed back to the first when `closed`.
        LINES,
        // `points` filled as a convex polygon, outlined `borderWidth` wide in `borderColor` when > 0.
        POLYGON,
        // A filled circle of `radius` around points[0].
        DOT,
        // A line from points[0] to points[1], `radius` wide on each side, with round ends.
        SEGMENT,
    };
    struct Shape
    {
        Kind kind = Kind::LINES;
        std::vector<Vec2> points;
        Color4F color;
        Color4F borderColor;
        float radius = 0.f;
        float borderWidth = 0.f;
        bool closed = false;
    };

    static DrawNode* create();

    // Outline of the rectangle with corners `origin` and `destination`.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void clear() { _shapes.clear(); }

    const std::vector<Shape>& getShapes() const { return _shapes; }
    // The box around everything drawn, in node space (zero when nothing is).
    Rect getShapesBoundingBox() const;

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void accept(NodeVisitor& visitor) override;

private:
    DrawNode() = default;

    std::vector<Shape> _shapes;
    // The shape colours are not premultiplied.
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
