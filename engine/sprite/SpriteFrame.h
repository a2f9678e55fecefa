#pragma once
// One image of a sprite sheet: its texture, the rectangle it covers there, and how it sits in the
// original (untrimmed) image.
//
// `rect` is in texture pixels with its origin at the image's top-left; its size is the frame's own
// (trimmed) size as shown, so a rotated frame covers rect.size.height x rect.size.width texture pixels
// (stored turned 90 degrees clockwise). `offset` is how far the trimmed rectangle's centre lies from the
// original image's centre, in points, y up. `originalSize` is the untrimmed size.
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/texture/Texture2D.h"

namespace engine
{

class SpriteFrame : public Ref
{
public:
    // The whole rectangle as the frame, untrimmed and unrotated.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    // The texture of the image file (TextureCache); null when it cannot be loaded.
    static SpriteFrame* create(const std::string& file, const Rect& rect);
    SpriteFrame* clone() const;

    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture) { _texture = texture; }
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }

    // Same texture, rectangle, rotation, offset and original size.
    bool isEqual(const SpriteFrame& other) const;

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace engine
