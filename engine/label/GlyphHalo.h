#pragma once
// Halos around glyph bitmaps, drawn behind the glyphs for outlines and glows.
#include <cstdint>
#include <vector>

namespace engine
{

class GlyphHalo
{
public:
    // Radii above this are cut to it (the cost grows with the square of the radius).
    static constexpr int kMaxRadius = 32;

    // Grows a coverage bitmap (one byte per pixel, rows top first) by `radius` pixels on every side; the
    // result is (width + 2 radius) x (height + 2 radius). Hard: full coverage within the radius, an
    // anti-aliased rim one pixel wide (outlines). Soft: coverage falls off linearly to zero at radius + 1
    // (glows).
    static std::vector<uint8_t> grow(const std::vector<uint8_t>& coverage, int width, int height, int radius,
                                     bool soft);
};

}  // namespace engine
