#pragma once
// A textured rectangle: a texture, the rectangle of it shown (possibly a rotated, trimmed sheet frame),
// flips, blend function and shader program. The content size is the untrimmed size; the quad a
// renderer draws (getQuad) sits inside it where the trimmed image belongs.
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/node/Node.h"
#include "engine/render/TexturedQuad.h"

namespace engine
{
class GLProgram;
class SpriteFrame;
class Texture2D;

class Sprite : public Node
{
public:
    // Without texture (a plain container until a texture or frame is set).
    static Sprite* create();
    // Null when the image cannot be loaded (TextureCache logs it).
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // From the shared SpriteFrameCache; null, logged, for an unknown name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Keeps the texture rectangle; the blend function follows the texture unless set explicitly.
    virtual void setTexture(Texture2D* texture);
    // The whole image as the new rectangle; a missing file leaves no texture and an empty rectangle.
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return _texture.get(); }

    // Unrotated and untrimmed: the content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    // `rect` in texture pixels, its size as shown (see SpriteFrame); the content size becomes untrimmedSize.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    void setSpriteFrame(SpriteFrame* frame);
    // By name from the shared SpriteFrameCache; logged and ignored when unknown.
    void setSpriteFrame(const std::string& name);
    // A new autoreleased frame of what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    void setFlippedY(bool flipped);
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // Null goes back to the default program.
    void setGLProgram(GLProgram* program);
    // The node's own program, or the default "position_texture_color".
    GLProgram* getGLProgram() const;
    bool hasOwnGLProgram() const { return _program != nullptr; }

    // Bottom-left of the drawn rectangle in node space (the trim offset applied).
    const Vec2& getOffsetPosition() const { return _offsetPosition; }
    // The trim offset of the shown frame, flips not applied.
    const Vec2& getUnflippedOffset() const { return _unflippedOffset; }
    // Node-space corners and texture coordinates, flips and rotation applied.
    const TexturedQuad& getQuad() const { return _quad; }
    // Displayed colour and opacity; colour multiplied by opacity for premultiplied textures.
    Color4B getQuadColor() const;

    void accept(NodeVisitor& visitor) override;

protected:
    Sprite() = default;
    void updateQuad();
    void updateBlendFunc();
    // setTexture without the quad, for callers that set the rectangle next (which updates it).
    void assignTexture(Texture2D* texture);

    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffset;
    Vec2 _offsetPosition;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool _blendFuncCustom = false;
    RefPtr<GLProgram> _program;
    TexturedQuad _quad;
};

}  // namespace engine
