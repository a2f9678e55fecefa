/*
 * Looks up single pixels of a captured frame and writes the frame out as an image file.
 */
#include "engine/desktop/FrameImage.h"

#include "engine/base/Log.h"
#include "engine/texture/Image.h"

namespace engine
{

Color4B FrameImage::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height || empty())
        return Color4B(0, 0, 0, 0);
    // Turns y upside down for rows stored top first: in a 4x3 image, pixel (1, 0) starts at byte
    // (2 * 4 + 1) * 4 = 36.
    size_t at = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
    return Color4B(rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]);
}

bool FrameImage::savePng(const std::string& path) const
{
    if (empty())
    {
        log("FrameImage: no frame to write to [%s]", path.c_str());
        return false;
    }
    if (!Image::writeImageFile(path, rgba.data(), width, height, false))
    {
        log("FrameImage: cannot write [%s]", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
