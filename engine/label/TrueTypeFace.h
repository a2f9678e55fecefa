#pragma once
// One TrueType file in memory and what the rasteriser (stb_truetype) reads from it: glyph indices,
// metrics in font units, kerning, and glyph bitmaps at a scale. Shared by every size of the font.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine
{

class TrueTypeFace : public Ref
{
public:
    struct VerticalMetrics
    {
        int ascent = 0;
        int descent = 0;  // negative: below the baseline
        int lineGap = 0;
    };
    // A glyph's bitmap box at a scale, in pixels relative to the pen on the baseline, y down.
    struct Box
    {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int width() const { return x1 - x0; }
        int height() const { return y1 - y0; }
    };

    // An autoreleased face of the file's bytes; null, logged, when they are not a TrueType font.
    static TrueTypeFace* create(const std::string& fullPath, std::vector<uint8_t> bytes);
    ~TrueTypeFace() override;

    const std::string& getPath() const { return _path; }
    // 0 when the font has no glyph for the code point.
    int glyphIndex(char32_t codePoint) const;
    // The scale that makes the em square `pixels` high.
    float scaleForPixelSize(float pixels) const;
    VerticalMetrics verticalMetrics() const;
    // In font units.
    int advanceWidth(int glyph) const;
    int kerning(int firstGlyph, int secondGlyph) const;
    Box bitmapBox(int glyph, float scale) const;
    // Coverage bytes (one per pixel, rows top first) of the glyph's box at the scale.
    std::vector<uint8_t> rasterize(int glyph, float scale, const Box& box) const;

private:
    struct Info;
    TrueTypeFace(std::string path, std::vector<uint8_t> bytes);

    std::string _path;
    std::vector<uint8_t> _bytes;
    std::unique_ptr<Info> _info;
};

}  // namespace engine
