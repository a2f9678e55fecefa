/*
 * Pairs an off-screen texture with the sprite that shows it and passes drawing calls to the
 * installed renderer. The begin depth is counted whether or not a renderer is set, so misuse shows
 * up headless too: visit() with a node and end() at depth 0 log and return. clear() records its
 * colour before it looks for a renderer, and newImage() fills the image with that colour when
 * there is none.
 */
#include "engine/render/RenderTexture.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/node/NodeVisitor.h"
#include "engine/render/IRenderTextureRenderer.h"
#include "engine/sprite/Sprite.h"
#include "engine/texture/Image.h"

namespace engine
{

static IRenderTextureRenderer* g_renderer = nullptr;

void RenderTexture::setRenderer(IRenderTextureRenderer* renderer)
{
    // Calls go to whichever renderer is set at that moment, so swap it while no target is between
    // begin and end.
    g_renderer = renderer;
}

IRenderTextureRenderer* RenderTexture::getRenderer()
{
    return g_renderer;
}

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format)
{
    RenderTexture* target = new RenderTexture();
    return autoreleasedOrNull(target, target->initWithSize(width, height, format));
}

RenderTexture::~RenderTexture()
{
    if (_beginDepth > 0)
        log("RenderTexture: destroyed between begin() and end()");
}

bool RenderTexture::initWithSize(int width, int height, Texture2D::PixelFormat format)
{
    if (!Node::init())
        return false;
    Texture2D* texture = Texture2D::createRenderTarget(width, height, format);
    if (!texture)
    {
        log("RenderTexture: bad size %dx%d", width, height);
        return false;
    }
    _sprite = Sprite::createWithTexture(texture);
    _sprite->setFlippedY(true);
    _sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    return true;
}

Texture2D* RenderTexture::getTexture() const
{
    // Relies on the sprite made by initWithSize, so it must not be called before that has
    // succeeded.
    return _sprite->getTexture();
}

int RenderTexture::getPixelsWide() const
{
    return getTexture()->getPixelsWide();
}

int RenderTexture::getPixelsHigh() const
{
    return getTexture()->getPixelsHigh();
}

void RenderTexture::begin()
{
    ++_beginDepth;
    if (g_renderer)
        g_renderer->begin(*this);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a)
{
    _clearColor = Color4F(r, g, b, a);
    if (!g_renderer)
        return;
    // Clearing outside begin/end still reaches the texture.
    bool wrap = _beginDepth == 0;
    // Goes to the renderer directly, not through begin(), so _beginDepth stays 0 and isDrawing()
    // stays false.
    if (wrap)
        g_renderer->begin(*this);
    g_renderer->clear(*this, _clearColor);
    if (wrap)
        g_renderer->end(*this);
}

void RenderTexture::visit(Node* node)
{
    if (!node)
        return;
    if (_beginDepth == 0)
    {
        log("RenderTexture: visit() outside begin() and end() draws nothing");
        return;
    }
    if (g_renderer)
        g_renderer->renderNode(*this, *node);
}

void RenderTexture::end()
{
    if (_beginDepth == 0)
    {
        log("RenderTexture: end() without begin()");
        return;
    }
    --_beginDepth;
    if (g_renderer)
        g_renderer->end(*this);
}

static uint8_t toByte(float channel)
{
    // Clamped before the conversion, as 1.2 would give 306 and wrap to 50 in a byte. 0.5 gives
    // 127.5, which rounds to 128.
    float clamped = channel < 0.f ? 0.f : channel > 1.f ? 1.f : channel;
    return uint8_t(std::lround(clamped * 255.f));
}

bool RenderTexture::newImage(Image& image)
{
    int w = getPixelsWide(), h = getPixelsHigh();
    std::vector<uint8_t> rgba;
    if (g_renderer)
    {
        // initWithRawData gets just a pointer and the dimensions, so a buffer of the wrong size
        // must be refused here: 4 x 2 pixels need 32 bytes.
        if (!g_renderer->readPixels(*this, rgba) || rgba.size() != size_t(w) * size_t(h) * 4)
        {
            log("RenderTexture: cannot read back the %dx%d texture", w, h);
            return false;
        }
    }
    else
    {
        const uint8_t pixel[4] = {toByte(_clearColor.r), toByte(_clearColor.g), toByte(_clearColor.b),
                                  toByte(_clearColor.a)};
        rgba.resize(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < rgba.size(); i += 4)
            std::copy(pixel, pixel + 4, rgba.begin() + i);
    }
    return image.initWithRawData(rgba.data(), w, h, true);
}

void RenderTexture::accept(NodeVisitor& visitor)
{
    visitor.visitRenderTexture(*this);
}

}  // namespace engine
