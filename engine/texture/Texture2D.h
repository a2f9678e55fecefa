#pragma once
// A texture as the core knows it: where it comes from (file path or key), its size and pixel format,
// whether its colours are premultiplied by alpha, and a slot where a backend keeps its own object
// (e.g. a GL texture name). Pixels are decoded only when someone asks for them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine
{
class Image;

class Texture2D : public Ref
{
public:
    enum class PixelFormat
    {
        AUTO,
        RGBA8888,
        RGB888,
        RGBA4444,
        RGB5A1,
        RGB565,
        AI88,
        A8,
        I8,
    };

    // The format textures with alpha get (the loading screen lowers it for big sheets; default RGBA8888).
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();
    static int bitsPerPixel(PixelFormat format);

    // An autoreleased texture of an image (header read or decoded). `path` is the file it came from
    // ("" for generated images): pixels not yet decoded are read from there when asked for.
    static Texture2D* createWithImage(Image& image, const std::string& path);
    // An autoreleased texture that only has a size (a render target); its pixels are the backend's.
    static Texture2D* createRenderTarget(int width, int height, PixelFormat format);

    // The cache key: the full path for files, the given key for generated images.
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    // In points (design units): the pixel size divided by the content scale.
    Size getContentSize() const { return Size(float(_pixelsWide) / _contentScale, float(_pixelsHigh) / _contentScale); }
    Size getContentSizeInPixels() const { return Size(float(_pixelsWide), float(_pixelsHigh)); }
    // Pixels per point: 2 for a file named "...@2x.EXT" (ContentScale), else 1.
    float getContentScale() const { return _contentScale; }
    PixelFormat getPixelFormat() const { return _pixelFormat; }
    bool hasAlpha() const { return _hasAlpha; }
    bool hasPremultipliedAlpha() const { return _premultipliedAlpha; }
    bool isRenderTarget() const { return _renderTarget; }

    // RGBA8888 pixels, top row first, decoded from the file on the first call; null when there is no
    // source (render targets). A file that cannot be decoded gives the placeholder checkerboard at the
    // texture's size (logged once). Main thread only.
    const std::vector<uint8_t>* getPixels();
    bool hasPixels() const { return !_pixels.empty(); }
    // Frees pixels decoded from the file (a backend that has uploaded them); a later getPixels() decodes
    // again. Generated or updated pixels are kept.
    void releasePixels();
    // Replaces the whole content (same size); raises the content version.
    bool updateWithData(const uint8_t* rgba, int width, int height);
    // Raised whenever the pixels change, so a backend knows to upload again.
    uint32_t getContentVersion() const { return _contentVersion; }

    // The backend's object for this texture; dropping it (reset, context loss) runs its deleter.
    void setBackendData(std::shared_ptr<void> data) { _backendData = std::move(data); }
    const std::shared_ptr<void>& getBackendData() const { return _backendData; }

    // Texture filtering the backend applies: linear (default) or nearest.
    void setAntiAliasTexParameters() { _antiAlias = true; }
    void setAliasTexParameters() { _antiAlias = false; }
    bool isAntiAlias() const { return _antiAlias; }

private:
    Texture2D() = default;
    bool initWithImage(Image& image, const std::string& path);

    std::string _path;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    float _contentScale = 1.f;
    PixelFormat _pixelFormat = PixelFormat::RGBA8888;
    bool _hasAlpha = false;
    bool _premultipliedAlpha = false;
    bool _renderTarget = false;
    bool _antiAlias = true;
    bool _fromFile = false;
    uint32_t _contentVersion = 0;
    std::vector<uint8_t> _pixels;
    std::shared_ptr<void> _backendData;
};

}  // namespace engine
