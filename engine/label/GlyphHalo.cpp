/*
 * Grows a glyph bitmap by giving each output pixel the strongest weighted coverage found around
 * it. The neighbourhood is worked out once per call as a list of weighted offsets, which is then
 * applied at every pixel.
 */
#include "engine/label/GlyphHalo.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

struct Tap
{
    int dx;
    int dy;
    float weight;
};

std::vector<Tap> tapsFor(int radius, bool soft)
{
    std::vector<Tap> taps;
    float reach = float(radius + 1);
    for (int dy = -radius - 1; dy <= radius + 1; ++dy)
        for (int dx = -radius - 1; dx <= radius + 1; ++dx)
        {
            float distance = std::sqrt(float(dx * dx + dy * dy));
            // For radius 2 the reach is 3. At distance 2 the hard weight is 1 and the soft one
            // 0.33; at distance 2.24 the hard weight is 0.76, which forms the rim.
            float weight = soft ? 1.f - distance / reach : reach - distance;
            weight = std::clamp(weight, 0.f, 1.f);
            if (weight > 0.f)
                taps.push_back({dx, dy, weight});
        }
    return taps;
}

}  // namespace

std::vector<uint8_t> GlyphHalo::grow(const std::vector<uint8_t>& coverage, int width, int height, int radius,
                                     bool soft)
{
    radius = std::clamp(radius, 0, kMaxRadius);
    int outWidth = width + 2 * radius, outHeight = height + 2 * radius;
    std::vector<uint8_t> out(size_t(std::max(0, outWidth)) * size_t(std::max(0, outHeight)));
    // Bad input still yields a bitmap of the grown size, with zero coverage.
    if (width <= 0 || height <= 0 || coverage.size() < size_t(width) * size_t(height))
        return out;
    std::vector<Tap> taps = tapsFor(radius, soft);
    for (int y = 0; y < outHeight; ++y)
        for (int x = 0; x < outWidth; ++x)
        {
            float best = 0.f;
            for (const Tap& tap : taps)
            {
                // Output pixel (radius, radius) lies over source pixel (0, 0).
                int sx = x - radius + tap.dx, sy = y - radius + tap.dy;
                if (sx < 0 || sy < 0 || sx >= width || sy >= height)
                    continue;
                best = std::max(best, coverage[size_t(sy) * size_t(width) + size_t(sx)] * tap.weight);
            }
            out[size_t(y) * size_t(outWidth) + size_t(x)] = uint8_t(std::lround(std::min(best, 255.f)));
        }
    return out;
}

}  // namespace engine
