#pragma once
// What a drawing backend does for RenderTexture; installed with RenderTexture::setRenderer.
#include <cstdint>
#include <vector>

#include "engine/base/Types.h"

namespace engine
{
class Node;
class RenderTexture;

class IRenderTextureRenderer
{
public:
    virtual ~IRenderTextureRenderer() = default;
    // Drawing goes into the texture until end(); begin/end pairs may nest (the innermost target wins).
    virtual void begin(RenderTexture& target) = 0;
    virtual void clear(RenderTexture& target, const Color4F& color) = 0;
    // Draws the node and its subtree into the current target with the node's world transform, the
    // target's bottom-left pixel at the world origin and one unit per pixel.
    virtual void renderNode(RenderTexture& target, Node& node) = 0;
    virtual void end(RenderTexture& target) = 0;
    // RGBA8888 rows, top row first. False where the content cannot be read back.
    virtual bool readPixels(RenderTexture& target, std::vector<uint8_t>& rgba) = 0;
};

}  // namespace engine
