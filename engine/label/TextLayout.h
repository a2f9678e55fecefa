#pragma once
// Lays a text out in a font: lines broken at "\n" and, with a wrap width, at spaces (a word longer than
// a line breaks between glyphs), each line aligned in the box, glyphs placed in node space (origin
// bottom-left, y up). Spaces that end a wrapped line are dropped. Blank glyphs (spaces) move the pen but
// get no quad. A code point the font lacks is drawn as '?' when the font has that, else skipped.
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/label/Font.h"
#include "engine/label/TextAlignment.h"

namespace engine
{

struct TextLayoutParams
{
    // Font pixels to node units.
    float scale = 1.f;
    // 0: lines break only at "\n".
    float wrapWidth = 0.f;
    // 0: the font's line height (scaled).
    float lineHeight = 0.f;
    // A zero width or height is taken from the text (the longest line, the lines' total height).
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
};

struct PlacedGlyph
{
    const FontGlyph* glyph = nullptr;
    // The code point drawn ('?' for a missing one).
    char32_t codePoint = 0;
    // Index of the code point in the text.
    size_t letter = 0;
    int line = 0;
    // The pen at the top of the line; the glyph's rectangle is placed from it.
    Vec2 origin;
    Rect rect;
};

struct TextLine
{
    // Left end and top of the line; the width runs to the end of its last non-blank glyph's advance.
    float x = 0.f;
    float top = 0.f;
    float width = 0.f;
    size_t firstGlyph = 0;
    size_t glyphCount = 0;
};

struct TextLayoutResult
{
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    Size contentSize;
};

class TextLayout
{
public:
    static TextLayoutResult layout(Font& font, const std::u32string& text, const TextLayoutParams& params);
    // The rectangle of `glyph` (its offsets scaled) set on the pen `origin`.
    static Rect placeGlyph(const FontGlyph& glyph, const Vec2& origin, float scale);
};

}  // namespace engine
