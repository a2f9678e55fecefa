/*
 * Builds the checkerboard pixels and hands out one shared texture made from them.
 */
#include "engine/texture/Placeholder.h"

#include "engine/texture/Image.h"
#include "engine/texture/Texture2D.h"
#include "engine/texture/TextureCache.h"

namespace engine
{

namespace
{
const int kSquare = 8;
const int kSize = 32;
const uint8_t kMagenta[4] = {255, 0, 255, 255};
const uint8_t kBlack[4] = {0, 0, 0, 255};
}  // namespace

std::vector<uint8_t> placeholderPixels(int width, int height)
{
    std::vector<uint8_t> pixels;
    if (width <= 0 || height <= 0)
        return pixels;
    pixels.reserve(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Pixel (8, 0) gives 1 + 0, odd, so black; (8, 8) gives 1 + 1, even, so magenta.
            const uint8_t* colour = ((x / kSquare + y / kSquare) % 2 == 0) ? kMagenta : kBlack;
            pixels.insert(pixels.end(), colour, colour + 4);
        }
    return pixels;
}

Texture2D* placeholderTexture()
{
    std::vector<uint8_t> pixels = placeholderPixels(kSize, kSize);
    Image image;
    // Alpha is 255 throughout, so these colours are already their own premultiplied values.
    image.initWithRawData(pixels.data(), kSize, kSize, true);
    // After the first call the cache returns the texture stored under this key and ignores the new
    // pixels.
    return TextureCache::getInstance()->addImage(image, "(placeholder)");
}

}  // namespace engine
