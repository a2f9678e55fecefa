#pragma once
// The corners of a textured rectangle as a renderer draws it: node-space positions and texture
// coordinates (0..1, origin at the top-left of the image, v growing downwards).
#include "engine/base/Types.h"

namespace engine
{

struct TexturedVertex
{
    Vec2 position;
    Vec2 texCoord;
};

struct TexturedQuad
{
    TexturedVertex bl, br, tl, tr;

    // The point at fraction (u, v) of the rectangle (0, 0 bottom-left; 1, 1 top-right), position and
    // texture coordinate interpolated between the corners (so rotated and flipped mappings carry over).
    TexturedVertex at(const Vec2& fraction) const
    {
        auto mix = [](const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; };
        TexturedVertex v;
        v.position = mix(mix(bl.position, br.position, fraction.x), mix(tl.position, tr.position, fraction.x),
                         fraction.y);
        v.texCoord = mix(mix(bl.texCoord, br.texCoord, fraction.x), mix(tl.texCoord, tr.texCoord, fraction.x),
                         fraction.y);
        return v;
    }
};

// The colour a renderer gives the vertices of a textured node: with a premultiplied texture the colour
// is multiplied by the opacity too.
inline Color4B vertexColor(const Color3B& color, uint8_t opacity, bool premultiplied)
{
    if (!premultiplied)
        return Color4B(color, opacity);
    auto scaled = [opacity](uint8_t c) { return uint8_t(c * opacity / 255); };
    return Color4B(scaled(color.r), scaled(color.g), scaled(color.b), opacity);
}

}  // namespace engine
