#pragma once
// An off-screen drawing target and the sprite that shows it. Use: begin() or beginWithClear(), then
// visit(node) for what should be drawn into it, then end(). The installed backend renderer does the
// drawing; headless (no renderer) the texture only keeps its size and the last clear colour, and reads
// back as that colour.
//
// The sprite is the target's own (not a child): it stands centred on the node's origin, flipped in y as
// render targets are stored bottom row first, and blends premultiplied.
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/node/Node.h"
#include "engine/texture/Texture2D.h"

namespace engine
{
class IRenderTextureRenderer;
class Image;
class Sprite;

class RenderTexture : public Node
{
public:
    // Null for a size below 1 x 1.
    static RenderTexture* create(int width, int height,
                                 Texture2D::PixelFormat format = Texture2D::PixelFormat::RGBA8888);
    ~RenderTexture() override;

    // The backend's renderer; null goes back to headless. Not owned.
    static void setRenderer(IRenderTextureRenderer* renderer);
    static IRenderTextureRenderer* getRenderer();

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Fills the whole texture (inside or outside begin/end).
    void clear(float r, float g, float b, float a);
    // Draws the node with its subtree into the texture; only between begin and end (logged otherwise).
    void visit(Node* node);
    // Ends the innermost begin; an end without begin is logged and ignored.
    void end();
    bool isDrawing() const { return _beginDepth > 0; }

    Sprite* getSprite() const { return _sprite.get(); }
    Texture2D* getTexture() const;
    int getPixelsWide() const;
    int getPixelsHigh() const;
    const Color4F& getClearColor() const { return _clearColor; }
    // The content as an image; false when it cannot be read (logged).
    bool newImage(Image& image);

    void accept(NodeVisitor& visitor) override;

private:
    RenderTexture() = default;
    bool initWithSize(int width, int height, Texture2D::PixelFormat format);

    RefPtr<Sprite> _sprite;
    Color4F _clearColor{0.f, 0.f, 0.f, 0.f};
    int _beginDepth = 0;
};

}  // namespace engine
