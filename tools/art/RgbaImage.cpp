/*
 * Holds the pixels in one tightly packed buffer of four bytes each, which the stb libraries fill
 * on loading and read on saving. Everything else addresses that buffer through pixel(), which does
 * no bounds check.
 */
#include "tools/art/RgbaImage.h"

#include <algorithm>
#include <cstring>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace art
{

RgbaImage::RgbaImage(int width, int height)
    : _width(width), _height(height), _pixels(size_t(width) * height * 4, 0)
{
}

// Asking stb for 4 channels gives RGBA whatever the file holds. On failure the previous picture
// stays untouched.
bool RgbaImage::load(const std::string& path, std::string& error)
{
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data)
    {
        error = path + ": " + stbi_failure_reason();
        return false;
    }
    _width = w;
    _height = h;
    _pixels.assign(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    return true;
}

bool RgbaImage::savePng(const std::string& path) const
{
    // This is a global of stb_image_write, so it also applies to later PNG writes elsewhere in the
    // program.
    stbi_write_png_compression_level = 9;
    return stbi_write_png(path.c_str(), _width, _height, 4, _pixels.data(), _width * 4) != 0;
}

bool RgbaImage::saveJpeg(const std::string& path, int quality) const
{
    return stbi_write_jpg(path.c_str(), _width, _height, 4, _pixels.data(), quality) != 0;
}

PixelRect RgbaImage::visibleBounds() const
{
    // The bounds start inside out, so the first visible pixel sets all four; `right` still at -1
    // means there was none.
    int left = _width, top = _height, right = -1, bottom = -1;
    for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
            if (pixel(x, y)[3] != 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return PixelRect{};
    return PixelRect{left, top, right - left + 1, bottom - top + 1};
}

// Rows are copied over without blending or clipping: `from` must lie inside `source` and its
// target inside this image.
void RgbaImage::blit(const RgbaImage& source, const PixelRect& from, int x, int y)
{
    for (int row = 0; row < from.height; ++row)
        std::memcpy(pixel(x, y + row), source.pixel(from.x, from.y + row), size_t(from.width) * 4);
}

}  // namespace art
