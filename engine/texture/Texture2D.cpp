/*
 * Describes a texture and holds its pixels only while they are needed. A texture starts from an
 * image, whose decoded pixels it takes over, or as a bare render target. One flag, `_fromFile`,
 * decides the life of the pixels: while it is set they can be released and decoded again from the
 * path, and once it is cleared the copy in memory is the only one. The premultiplied flag is fixed
 * at creation, and each later decoding follows it.
 */
#include "engine/texture/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/texture/ContentScale.h"
#include "engine/texture/Image.h"
#include "engine/texture/Placeholder.h"

namespace engine
{

static Texture2D::PixelFormat g_defaultAlphaPixelFormat = Texture2D::PixelFormat::RGBA8888;

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format)
{
    // AUTO is turned into a real format here, so the getter never returns AUTO.
    g_defaultAlphaPixelFormat = format == PixelFormat::AUTO ? PixelFormat::RGBA8888 : format;
}

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat()
{
    return g_defaultAlphaPixelFormat;
}

int Texture2D::bitsPerPixel(PixelFormat format)
{
    switch (format)
    {
        case PixelFormat::RGBA8888:
        case PixelFormat::AUTO:
            return 32;
        case PixelFormat::RGB888:
            return 24;
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB5A1:
        case PixelFormat::RGB565:
        case PixelFormat::AI88:
            return 16;
        case PixelFormat::A8:
        case PixelFormat::I8:
            return 8;
    }
    return 32;
}

// Images without alpha keep full colour unless a 16-bit default asks for less memory.
static Texture2D::PixelFormat formatFor(bool hasAlpha)
{
    Texture2D::PixelFormat alphaFormat = Texture2D::getDefaultAlphaPixelFormat();
    if (hasAlpha)
        return alphaFormat;
    // With RGBA4444 as the default, an opaque image gets RGB565. An 8-bit default does not count
    // as a 16-bit one, so opaque images then stay RGB888.
    return Texture2D::bitsPerPixel(alphaFormat) == 16 ? Texture2D::PixelFormat::RGB565
                                                      : Texture2D::PixelFormat::RGB888;
}

// Takes the pixels out of `image`, which is no longer decoded afterwards.
Texture2D* Texture2D::createWithImage(Image& image, const std::string& path)
{
    Texture2D* texture = new Texture2D();
    return autoreleasedOrNull(texture, texture->initWithImage(image, path));
}

// No path and no `_fromFile` are set, so getPixels() returns null until updateWithData() supplies
// pixels.
Texture2D* Texture2D::createRenderTarget(int width, int height, PixelFormat format)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    Texture2D* texture = new Texture2D();
    texture->_pixelsWide = width;
    texture->_pixelsHigh = height;
    texture->_pixelFormat = format == PixelFormat::AUTO ? PixelFormat::RGBA8888 : format;
    texture->_hasAlpha = true;
    // What a render target holds was blended onto transparent black: premultiplied.
    texture->_premultipliedAlpha = true;
    texture->_renderTarget = true;
    return autoreleasedOrNull(texture, true);
}

bool Texture2D::initWithImage(Image& image, const std::string& path)
{
    if (image.getWidth() <= 0 || image.getHeight() <= 0)
        return false;
    _path = path;
    // For a raw image the path is only a cache key, so it must never be opened as a file.
    _fromFile = image.getFormat() != Image::Format::RAW && !path.empty();
    _pixelsWide = image.getWidth();
    _pixelsHigh = image.getHeight();
    _contentScale = ContentScale::ofFile(path);
    _hasAlpha = image.hasAlpha();
    _pixelFormat = formatFor(_hasAlpha);
    // File images with alpha are premultiplied when decoded; generated images say what they are.
    _premultipliedAlpha = image.getFormat() == Image::Format::RAW ? image.hasPremultipliedAlpha() : _hasAlpha;
    // With only the header read, the pixels stay empty and getPixels() decodes them later,
    // multiplying by alpha then if the flag set above asks for it.
    if (image.isDecoded())
    {
        if (_premultipliedAlpha)
            image.premultiplyAlpha();
        _pixels = image.takePixels();
    }
    return true;
}

// The result points at the texture's own buffer, which releasePixels() may empty and
// updateWithData() overwrites, so callers should not hold on to it across those calls.
const std::vector<uint8_t>* Texture2D::getPixels()
{
    if (!_pixels.empty())
        return &_pixels;
    if (!_fromFile)
        return nullptr;
    Image image;
    // The file may have changed since its header was read. A different size counts as a failure,
    // because the size already handed out must match the pixels.
    if (!image.initWithFile(_path, true) || image.getWidth() != _pixelsWide ||
        image.getHeight() != _pixelsHigh)
    {
        log("Texture2D: cannot decode image [%s]; a placeholder is drawn instead", _path.c_str());
        // Kept like generated pixels: there is nothing to decode again.
        _fromFile = false;
        _pixels = placeholderPixels(_pixelsWide, _pixelsHigh);
        return _pixels.empty() ? nullptr : &_pixels;
    }
    if (_premultipliedAlpha)
        image.premultiplyAlpha();
    _pixels = image.takePixels();
    return &_pixels;
}

// Swapping with an empty vector gives the memory back, whereas clear() would keep the capacity.
void Texture2D::releasePixels()
{
    // Generated textures have no file to decode again from.
    if (_fromFile)
        std::vector<uint8_t>().swap(_pixels);
}

// `rgba` must hold width * height * 4 bytes and already match the texture's premultiplied flag, as
// the bytes are stored unconverted.
bool Texture2D::updateWithData(const uint8_t* rgba, int width, int height)
{
    if (rgba == nullptr || width != _pixelsWide || height != _pixelsHigh)
        return false;
    _pixels.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    // The pixels now differ from the file, so they must stay.
    _fromFile = false;
    ++_contentVersion;
    return true;
}

}  // namespace engine
