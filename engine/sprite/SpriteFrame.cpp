/*
 * Builds sprite frames through one full factory, which fills in the fields and passes the new
 * object to autoreleasedOrNull; the short factory, the image file loader and clone all end there.
 */
#include "engine/sprite/SpriteFrame.h"

#include "engine/texture/TextureCache.h"

namespace engine
{

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    // Zero offset with the original size equal to the rectangle's size is how an untrimmed frame
    // is stored.
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize)
{
    SpriteFrame* frame = new SpriteFrame();
    frame->_texture = texture;
    frame->_rect = rect;
    frame->_rotated = rotated;
    frame->_offset = offset;
    frame->_originalSize = originalSize;
    return autoreleasedOrNull(frame, true);
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame* SpriteFrame::clone() const
{
    // The copy shares the texture, but its rectangle, offset and sizes can then be changed without
    // touching this frame.
    return createWithTexture(_texture.get(), _rect, _rotated, _offset, _originalSize);
}

bool SpriteFrame::isEqual(const SpriteFrame& other) const
{
    return _texture == other._texture && _rect == other._rect && _rotated == other._rotated &&
           _offset == other._offset && _originalSize == other._originalSize;
}

}  // namespace engine
