/*
 * Reads one font file held in memory through stb_truetype. create() moves the bytes into the face
 * and sets up the parser state, which the other methods only read. That state points into the byte
 * vector instead of copying it, so the bytes must stay unchanged for as long as the face lives.
 * Callers get a scale from scaleForPixelSize() and multiply the font-unit metrics by it
 * themselves.
 */
#include "engine/label/TrueTypeFace.h"

#include "engine/base/Log.h"

// The rasteriser is compiled here, with internal linkage so another part of the program can embed its own.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine
{

struct TrueTypeFace::Info
{
    stbtt_fontinfo font{};
};

TrueTypeFace::TrueTypeFace(std::string path, std::vector<uint8_t> bytes)
    : _path(std::move(path)), _bytes(std::move(bytes)), _info(std::make_unique<Info>())
{
}

// Defaulted here, where Info is a complete type, because the unique_ptr must be able to delete it.
TrueTypeFace::~TrueTypeFace() = default;

TrueTypeFace* TrueTypeFace::create(const std::string& fullPath, std::vector<uint8_t> bytes)
{
    // The rasteriser trusts the table directory; refuse what cannot even hold one.
    constexpr size_t kMinimumSize = 12;
    auto* face = new TrueTypeFace(fullPath, std::move(bytes));
    // Taken from the face's own vector: the parameter has been moved from, and the parser keeps
    // this pointer.
    const unsigned char* data = face->_bytes.data();
    // The -1 for short input also stops the && below before stbtt_InitFont can read the data.
    int offset = face->_bytes.size() >= kMinimumSize ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    bool readable = offset >= 0 && stbtt_InitFont(&face->_info->font, data, offset);
    if (!readable)
        log("Label: [%s] is not a TrueType font", fullPath.c_str());
    return autoreleasedOrNull(face, readable);
}

int TrueTypeFace::glyphIndex(char32_t codePoint) const
{
    return stbtt_FindGlyphIndex(&_info->font, int(codePoint));
}

float TrueTypeFace::scaleForPixelSize(float pixels) const
{
    return stbtt_ScaleForMappingEmToPixels(&_info->font, pixels);
}

TrueTypeFace::VerticalMetrics TrueTypeFace::verticalMetrics() const
{
    VerticalMetrics metrics;
    stbtt_GetFontVMetrics(&_info->font, &metrics.ascent, &metrics.descent, &metrics.lineGap);
    return metrics;
}

int TrueTypeFace::advanceWidth(int glyph) const
{
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_info->font, glyph, &advance, &bearing);
    return advance;
}

int TrueTypeFace::kerning(int firstGlyph, int secondGlyph) const
{
    return stbtt_GetGlyphKernAdvance(&_info->font, firstGlyph, secondGlyph);
}

TrueTypeFace::Box TrueTypeFace::bitmapBox(int glyph, float scale) const
{
    Box box;
    stbtt_GetGlyphBitmapBox(&_info->font, glyph, scale, scale, &box.x0, &box.y0, &box.x1, &box.y1);
    return box;
}

// The box must be the one bitmapBox() gives for the same glyph and scale, and not negative in
// size, since the casts would turn that into a huge count. Rows are packed with no gap: a box of
// 10 by 14 gives 140 bytes. An empty box gives an empty vector.
std::vector<uint8_t> TrueTypeFace::rasterize(int glyph, float scale, const Box& box) const
{
    std::vector<uint8_t> coverage(size_t(box.width()) * size_t(box.height()));
    if (!coverage.empty())
        stbtt_MakeGlyphBitmap(&_info->font, coverage.data(), box.width(), box.height(), box.width(), scale,
                              scale, glyph);
    return coverage;
}

}  // namespace engine
