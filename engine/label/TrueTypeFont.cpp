/*
 * Serves the metrics and glyphs of one face at one pixel size. Plain and halo requests both go
 * through lookup(), which calls rasterize() the first time a glyph is asked for and answers from
 * its map afterwards. Glyph pointers stay valid while the font lives, because entries are never
 * erased and an unordered_map does not move its elements when it grows.
 */
#include "engine/label/TrueTypeFont.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/label/GlyphHalo.h"

namespace engine
{

static std::string atlasName(const TrueTypeFace* face, float pixelSize)
{
    char size[32];
    std::snprintf(size, sizeof size, "%g", pixelSize);
    return face->getPath() + "@" + size;
}

TrueTypeFont::TrueTypeFont(TrueTypeFace* face, float pixelSize)
    : Font(face->getPath()),
      _face(face),
      _pixelSize(pixelSize),
      _scale(face->scaleForPixelSize(pixelSize)),
      _atlas(atlasName(face, pixelSize))
{
    TrueTypeFace::VerticalMetrics metrics = face->verticalMetrics();
    // A scaled ascent of 18.3, descent of -4.2 and gap of 0.4 give a baseline of 19 and a line
    // height of 19 + 5 + 0 = 24.
    _baseline = std::ceil(float(metrics.ascent) * _scale);
    _lineHeight =
        _baseline + std::ceil(float(-metrics.descent) * _scale) + std::round(float(metrics.lineGap) * _scale);
}

TrueTypeFont* TrueTypeFont::create(TrueTypeFace* face, float pixelSize)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!face || !(pixelSize > 0.f))
        return nullptr;
    auto* font = new TrueTypeFont(face, pixelSize);
    return autoreleasedOrNull(font, true);
}

const FontGlyph* TrueTypeFont::getGlyph(char32_t codePoint)
{
    return lookup(codePoint, 0, false);
}

const FontGlyph* TrueTypeFont::getHaloGlyph(char32_t codePoint, int radius, bool soft)
{
    // The lower bound of 1 keeps halo keys apart from plain glyphs, which use radius 0.
    return lookup(codePoint, std::clamp(radius, 1, GlyphHalo::kMaxRadius), soft);
}

const FontGlyph* TrueTypeFont::lookup(char32_t codePoint, int radius, bool soft)
{
    // The radius starts at bit 32 and the softness is bit 48, so a radius must stay below 65536
    // for keys to be distinct.
    uint64_t key = uint64_t(codePoint) | (uint64_t(radius) << 32) | (uint64_t(soft) << 48);
    auto it = _glyphs.find(key);
    if (it == _glyphs.end())
    {
        int index = _face->glyphIndex(codePoint);
        Entry entry = index == 0 ? Entry() : rasterize(index, radius, soft);
        it = _glyphs.emplace(key, entry).first;
    }
    return it->second.present ? &it->second.glyph : nullptr;
}

TrueTypeFont::Entry TrueTypeFont::rasterize(int glyphIndex, int radius, bool soft)
{
    Entry entry;
    entry.present = true;
    FontGlyph& glyph = entry.glyph;
    glyph.advance = float(_face->advanceWidth(glyphIndex)) * _scale;
    TrueTypeFace::Box box = _face->bitmapBox(glyphIndex, _scale);
    int width = std::max(0, box.width()), height = std::max(0, box.height());
    // A blank glyph counts as present and keeps its advance, but takes no room in the atlas.
    if (width == 0 || height == 0)
        return entry;
    std::vector<uint8_t> coverage = _face->rasterize(glyphIndex, _scale, box);
    if (radius > 0)
    {
        coverage = GlyphHalo::grow(coverage, width, height, radius, soft);
        width += 2 * radius;
        height += 2 * radius;
    }
    // The halo grows the bitmap on all four sides, so its corner moves out by the radius. With
    // radius 2, a 10 by 12 bitmap becomes 14 by 16 and an x0 of 1 becomes -1, which keeps the halo
    // centred on its glyph.
    glyph.offsetX = float(box.x0 - radius);
    glyph.offsetY = _baseline + float(box.y0 - radius);
    _atlas.add(coverage, width, height, glyph.page, glyph.textureRect);
    return entry;
}

float TrueTypeFont::getKerning(char32_t first, char32_t second) const
{
    int a = _face->glyphIndex(first), b = _face->glyphIndex(second);
    return a && b ? float(_face->kerning(a, b)) * _scale : 0.f;
}

}  // namespace engine
