#pragma once
// Turns a DrawNode's shapes into coloured triangles in the node's space.
#include <vector>

#include "engine/desktop/BatchVertex.h"
#include "engine/render/DrawNode.h"

namespace engine
{

class ShapeTessellator
{
public:
    // `lineWidth`: how wide, in node units, a one-pixel line is. `tint` multiplies every colour (the
    // node's displayed colour and opacity).
    ShapeTessellator(float lineWidth, const Color4F& tint) : _lineWidth(lineWidth), _tint(tint) {}

    void add(const DrawNode::Shape& shape);
    std::vector<BatchVertex>& vertices() { return _vertices; }
    const std::vector<uint16_t>& indices() const { return _indices; }
    void clear();

private:
    uint16_t vertex(const Vec2& p, const Color4F& color);
    void fan(const std::vector<Vec2>& convex, const Color4F& color);
    void band(const Vec2& from, const Vec2& to, float halfWidth, const Color4F& color);
    void outline(const std::vector<Vec2>& convex, float width, const Color4F& color);

    float _lineWidth;
    Color4F _tint;
    std::vector<BatchVertex> _vertices;
    std::vector<uint16_t> _indices;
};

}  // namespace engine
