/*
 * Shows a rectangle of a texture as one quad, whose corner positions and texture coordinates are
 * stored and recomputed when something they depend on changes. Textures, files and sprite frames
 * all end up in assignTexture, which also picks the blend function, and in setTextureRect, which
 * sets the sizes and calls updateQuad. The texture, the offset and the flips have to be in place
 * before updateQuad runs, because it reads them all.
 */
#include "engine/sprite/Sprite.h"

#include "engine/base/Log.h"
#include "engine/node/NodeVisitor.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/Texture2D.h"
#include "engine/texture/TextureCache.h"

namespace engine
{

Sprite* Sprite::create()
{
    Sprite* sprite = new Sprite();
    return autoreleasedOrNull(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& file)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    if (!texture)
        return nullptr;
    return createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!texture)
        return nullptr;
    Sprite* sprite = new Sprite();
    return autoreleasedOrNull(sprite, sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return nullptr;
    Sprite* sprite = new Sprite();
    return autoreleasedOrNull(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame)
    {
        log("Sprite: no sprite frame named [%s]", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init()
{
    // A sprite without a texture is valid: its size is zero and its texture coordinates are all
    // zero.
    return initWithTexture(nullptr, Rect(), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Cleared before setTextureRect, or the quad would be placed with an offset left from an
    // earlier frame.
    _unflippedOffset = Vec2();
    assignTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    // initWithTexture with the frame's texture and rectangle, but the quad computed once, for the frame.
    if (!frame || !Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture)
{
    assignTexture(texture);
    // The rectangle is kept, but texture coordinates are fractions of the texture's size and must
    // follow the new one.
    updateQuad();
}

void Sprite::assignTexture(Texture2D* texture)
{
    if (_texture.get() != texture)
        _texture = texture;
    // Runs even for the same texture, so a first call with null still sets a blend function.
    updateBlendFunc();
}

void Sprite::setTexture(const std::string& file)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    assignTexture(texture);
    _unflippedOffset = Vec2();
    // If the file cannot be loaded, the sprite ends up with no texture and an empty rectangle.
    setTextureRect(Rect(Vec2(), texture ? texture->getContentSize() : Size()));
}

void Sprite::setTextureRect(const Rect& rect)
{
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    _rect = rect;
    _rectRotated = rotated;
    // The content size is that of the untrimmed image, so layout and anchor do not shift between
    // frames trimmed differently. The quad comes last because it needs both sizes.
    setContentSize(untrimmedSize);
    updateQuad();
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return;
    _unflippedOffset = frame->getOffset();
    // Uses assignTexture, not setTexture, so that the quad is computed once, by setTextureRect,
    // after the offset above and the new rectangle are both known.
    if (frame->getTexture() != _texture.get())
        assignTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame)
    {
        log("Sprite: no sprite frame named [%s]", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    // Describes the present state in a frame built for this call, not the object given to
    // setSpriteFrame. Compare with isFrameDisplayed rather than by pointer.
    return SpriteFrame::createWithTexture(_texture.get(), _rect, _rectRotated, _unflippedOffset,
                                          _contentSize);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
    // Compares contents, so a different frame object with the same texture, rectangle, rotation
    // and offset counts as displayed.
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect &&
           frame->isRotated() == _rectRotated && frame->getOffset() == _unflippedOffset;
}

void Sprite::setFlippedX(bool flipped)
{
    _flippedX = flipped;
    updateQuad();
}

void Sprite::setFlippedY(bool flipped)
{
    _flippedY = flipped;
    updateQuad();
}

void Sprite::setBlendFunc(const BlendFunc& blend)
{
    _blendFunc = blend;
    // From here on updateBlendFunc leaves the blend function alone, and changing the texture does
    // not undo the caller's choice.
    _blendFuncCustom = true;
}

void Sprite::updateBlendFunc()
{
    if (_blendFuncCustom)
        return;
    // No texture counts as premultiplied.
    bool premultiplied = !_texture || _texture->hasPremultipliedAlpha();
    _blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void Sprite::setGLProgram(GLProgram* program)
{
    _program = program;
}

GLProgram* Sprite::getGLProgram() const
{
    // The default is looked up on each call and not stored, so _program stays null until a program
    // is set.
    return _program ? _program.get() : GLProgramCache::getInstance()->getDefaultProgram();
}

void Sprite::updateQuad()
{
    Vec2 relative(_flippedX ? -_unflippedOffset.x : _unflippedOffset.x,
                  _flippedY ? -_unflippedOffset.y : _unflippedOffset.y);
    // The offset is measured between the centres of the untrimmed image and the rectangle. A 60 x
    // 40 rectangle in a 100 x 100 image with offset (5, -10) starts at (25, 20) and spans x
    // 25..85; flipped in x it starts at 15 and spans 15..75, the mirror image.
    _offsetPosition = relative + Vec2((_contentSize.width - _rect.size.width) / 2,
                                      (_contentSize.height - _rect.size.height) / 2);
    float x1 = _offsetPosition.x, y1 = _offsetPosition.y;
    float x2 = x1 + _rect.size.width, y2 = y1 + _rect.size.height;
    _quad.bl.position = Vec2(x1, y1);
    _quad.br.position = Vec2(x2, y1);
    _quad.tl.position = Vec2(x1, y2);
    _quad.tr.position = Vec2(x2, y2);

    // The rectangle is in points: a texture of content scale 2 has two pixels for each.
    float wide = _texture ? _texture->getContentSize().width : 0.f;
    float high = _texture ? _texture->getContentSize().height : 0.f;
    // Without a usable texture size the divisions below would be by zero. The positions are
    // already set and stay valid.
    if (wide <= 0.f || high <= 0.f)
    {
        _quad.bl.texCoord = _quad.br.texCoord = _quad.tl.texCoord = _quad.tr.texCoord = Vec2();
        return;
    }
    // A rotated frame stands turned 90 degrees clockwise in the texture: the sprite's x runs down the
    // texture's v axis and its y along the u axis.
    float spanU = _rectRotated ? _rect.size.height : _rect.size.width;
    float spanV = _rectRotated ? _rect.size.width : _rect.size.height;
    float left = _rect.origin.x / wide, right = (_rect.origin.x + spanU) / wide;
    float top = _rect.origin.y / high, bottom = (_rect.origin.y + spanV) / high;
    // The coordinate at the sprite's corner (x, y), each 0 or 1; a flip mirrors the sprite's axis.
    auto corner = [&](float x, float y)
    {
        x = _flippedX ? 1.f - x : x;
        y = _flippedY ? 1.f - y : y;
        // Unrotated, y = 0 maps to bottom because v grows downwards in the texture while the
        // sprite's y grows upwards. Rotated, the sprite's bottom left is at (left, top) and its
        // top left at (right, top).
        return _rectRotated ? Vec2(left + (right - left) * y, top + (bottom - top) * x)
                            : Vec2(left + (right - left) * x, bottom + (top - bottom) * y);
    };
    _quad.bl.texCoord = corner(0, 0);
    _quad.br.texCoord = corner(1, 0);
    _quad.tl.texCoord = corner(0, 1);
    _quad.tr.texCoord = corner(1, 1);
}

Color4B Sprite::getQuadColor() const
{
    // Uses the displayed colour and opacity, with the same premultiplied test as the blend
    // function except that no texture counts as not premultiplied.
    return vertexColor(_displayedColor, _displayedOpacity, _texture && _texture->hasPremultipliedAlpha());
}

void Sprite::accept(NodeVisitor& visitor)
{
    visitor.visitSprite(*this);
}

}  // namespace engine
