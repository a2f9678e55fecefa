#pragma once
// An RGBA8888 picture (rows top to bottom, straight alpha) as the art tools handle it: loaded from and
// saved to PNG, trimmed to its visible pixels, copied into sheets.
#include <cstdint>
#include <string>
#include <vector>

namespace art
{

struct PixelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class RgbaImage
{
public:
    RgbaImage() = default;
    // Fully transparent.
    RgbaImage(int width, int height);

    // False, with `error` naming the file and what is wrong, when it cannot be read.
    bool load(const std::string& path, std::string& error);
    // Same bytes for the same pixels.
    bool savePng(const std::string& path) const;
    // Baseline JPEG without alpha; quality 1..100.
    bool saveJpeg(const std::string& path, int quality) const;

    int width() const { return _width; }
    int height() const { return _height; }
    uint8_t* pixel(int x, int y) { return &_pixels[(size_t(y) * _width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &_pixels[(size_t(y) * _width + x) * 4]; }

    // The smallest rectangle holding every pixel whose alpha is not 0; width and height 0 when none is.
    PixelRect visibleBounds() const;
    // Copies the `from` part of `source` so that its top-left corner lands at (x, y).
    void blit(const RgbaImage& source, const PixelRect& from, int x, int y);

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace art
