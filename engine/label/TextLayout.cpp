/*
 * Turns code points into placed glyph rectangles, one newline-separated paragraph at a time. Each
 * paragraph is resolved to items that carry their glyphs, a wrapper cuts the items into index
 * ranges, and each range becomes a line laid from pen 0. The box can be sized only when the line
 * widths are known, so alignment and the final rectangles come in a second loop. The result keeps
 * the font's own glyph pointers, so it must not be used after those glyphs are gone.
 */
#include "engine/label/TextLayout.h"

#include <algorithm>

namespace engine
{

namespace
{

// One glyph of a paragraph. The letter index counts in the whole text, so dropped controls and
// newlines leave gaps in it.
struct Item
{
    char32_t codePoint = 0;
    size_t letter = 0;
    const FontGlyph* glyph = nullptr;
    bool space = false;
};

// Half-open and counted in the paragraph's items, not in the text: {0, 3} covers items 0, 1 and 2.
struct Range
{
    size_t begin;
    size_t end;
};

bool isSpace(char32_t c)
{
    return c == U' ' || c == U'\t';
}

// The glyphs of one paragraph; controls are dropped, tabs count as spaces, missing glyphs become '?'.
std::vector<Item> resolve(Font& font, const std::u32string& text, size_t begin, size_t end)
{
    std::vector<Item> items;
    for (size_t i = begin; i < end; ++i)
    {
        char32_t c = text[i] == U'\t' ? U' ' : text[i];
        if (c < 0x20 || c == 0x7F)
            continue;
        // The space flag comes from the character asked for, so a space drawn as '?' for want of a
        // glyph still separates words.
        Item item{c, i, font.getGlyph(c), isSpace(c)};
        if (!item.glyph)
        {
            font.reportMissingGlyph(c);
            item.codePoint = U'?';
            item.glyph = font.getGlyph(U'?');
        }
        if (item.glyph)
            items.push_back(item);
    }
    return items;
}

// Breaks greedily, word by word. The pen includes the spaces passed so far, while _contentEnd
// stays at the end of the last word, so spaces before a wrapped word fall in neither range. With
// advances of 10, no kerning and a wrap width of 50, "abc def" reaches pen 40 after the space; 40
// + 30 is too wide, so the ranges are {0, 3} and {4, 7}. Use an object once, as lines() moves its
// result out.
class Wrapper
{
public:
    Wrapper(Font& font, const std::vector<Item>& items, float scale, float wrapWidth)
        : _font(font), _items(items), _scale(scale), _wrapWidth(wrapWidth)
    {
    }

    std::vector<Range> lines()
    {
        size_t i = 0;
        while (i < _items.size())
        {
            if (_items[i].space)
            {
                advance(i++);
                continue;
            }
            size_t end = i;
            while (end < _items.size() && !_items[end].space)
                ++end;
            placeWord(i, end);
            i = end;
        }
        // Pushed even when there are no items, so an empty paragraph still takes up one line.
        // Spaces at the end of the paragraph stay in this range.
        _lines.push_back({_lineStart, _items.size()});
        return std::move(_lines);
    }

private:
    float step(size_t i) const
    {
        float kerning = _previous ? _font.getKerning(_previous, _items[i].codePoint) : 0.f;
        return (kerning + _items[i].glyph->advance) * _scale;
    }

    void advance(size_t i)
    {
        _pen += step(i);
        _previous = _items[i].codePoint;
    }

    // Clearing _previous matters as much as clearing the pen: the first glyph of a line must not
    // be kerned against the last one of the line before.
    void breakBefore(size_t i, size_t lineEnd)
    {
        _lines.push_back({_lineStart, lineEnd});
        _lineStart = i;
        _pen = 0.f;
        _previous = 0;
        _hasContent = false;
    }

    float wordWidth(size_t begin, size_t end) const
    {
        float width = 0.f;
        for (size_t k = begin; k < end; ++k)
        {
            float kerning = k > begin ? _font.getKerning(_items[k - 1].codePoint, _items[k].codePoint) : 0.f;
            width += (kerning + _items[k].glyph->advance) * _scale;
        }
        return width;
    }

    void placeWord(size_t begin, size_t end)
    {
        bool wrap = _wrapWidth > 0.f;
        float kerning = _previous ? _font.getKerning(_previous, _items[begin].codePoint) * _scale : 0.f;
        float width = wordWidth(begin, end);
        // Without the _hasContent test, a wide word after leading spaces would leave a line
        // holding no word at all.
        if (wrap && _hasContent && _pen + kerning + width > _wrapWidth)
        {
            breakBefore(begin, _contentEnd);
            kerning = 0.f;
        }
        // Still too wide even after a possible break. Seven glyphs of 10 in a width of 50 give
        // lines of five and two, and the pen stays at 20 so that the next word can follow on the
        // same line.
        if (wrap && _pen + kerning + width > _wrapWidth)
        {
            // Longer than a line: break between glyphs, at least one glyph per line.
            for (size_t k = begin; k < end; ++k)
            {
                if (_hasContent && _pen + step(k) > _wrapWidth)
                    breakBefore(k, k);
                advance(k);
                _hasContent = true;
            }
        }
        else
        {
            for (size_t k = begin; k < end; ++k)
                advance(k);
            _hasContent = true;
        }
        _contentEnd = end;
    }

    Font& _font;
    const std::vector<Item>& _items;
    float _scale;
    float _wrapWidth;
    std::vector<Range> _lines;
    size_t _lineStart = 0;
    size_t _contentEnd = 0;
    float _pen = 0.f;
    char32_t _previous = 0;
    bool _hasContent = false;
};

float alignmentFactor(TextHAlignment alignment)
{
    switch (alignment)
    {
        case TextHAlignment::LEFT:
            return 0.f;
        case TextHAlignment::CENTER:
            return 0.5f;
        case TextHAlignment::RIGHT:
            return 1.f;
    }
    return 0.f;
}

float alignmentFactor(TextVAlignment alignment)
{
    switch (alignment)
    {
        case TextVAlignment::TOP:
            return 0.f;
        case TextVAlignment::CENTER:
            return 0.5f;
        case TextVAlignment::BOTTOM:
            return 1.f;
    }
    return 0.f;
}

struct LaidLine
{
    std::vector<PlacedGlyph> glyphs;
    float width = 0.f;
};

// Places a line's glyphs from pen 0 at top 0; alignment moves them afterwards.
LaidLine placeLine(Font& font, const std::vector<Item>& items, Range range, float scale, int lineIndex)
{
    LaidLine line;
    float pen = 0.f;
    char32_t previous = 0;
    for (size_t k = range.begin; k < range.end; ++k)
    {
        const Item& item = items[k];
        if (previous)
            pen += font.getKerning(previous, item.codePoint) * scale;
        previous = item.codePoint;
        if (!item.glyph->textureRect.isEmpty())
        {
            PlacedGlyph placed;
            placed.glyph = item.glyph;
            placed.codePoint = item.codePoint;
            placed.letter = item.letter;
            placed.line = lineIndex;
            placed.origin = Vec2(pen, 0.f);
            line.glyphs.push_back(placed);
        }
        pen += item.glyph->advance * scale;
        // Only non-blank items extend the width, so trailing spaces do not push centred or
        // right-aligned text to the left.
        if (!item.space)
            line.width = pen;
    }
    return line;
}

}  // namespace

Rect TextLayout::placeGlyph(const FontGlyph& glyph, const Vec2& origin, float scale)
{
    // offsetY counts down from the top of the line while y points up, hence the subtraction; the
    // rectangle starts at its lower edge. Origin (10, 40), offsets (1, 3), size 8 by 12 and scale
    // 1 give x 11 and y 40 - 3 - 12 = 25.
    float width = glyph.textureRect.size.width * scale, height = glyph.textureRect.size.height * scale;
    float top = origin.y - glyph.offsetY * scale;
    return Rect(origin.x + glyph.offsetX * scale, top - height, width, height);
}

TextLayoutResult TextLayout::layout(Font& font, const std::u32string& text, const TextLayoutParams& params)
{
    TextLayoutResult result;
    if (text.empty())
    {
        result.contentSize = params.dimensions;
        return result;
    }
    std::vector<LaidLine> laid;
    size_t begin = 0;
    // The test is <= so that a newline at the end still opens a last, empty line: for "a\n" the
    // second round starts at 2, the size of the text.
    while (begin <= text.size())
    {
        size_t end = std::min(text.find(U'\n', begin), text.size());
        std::vector<Item> items = resolve(font, text, begin, end);
        for (Range range : Wrapper(font, items, params.scale, params.wrapWidth).lines())
            laid.push_back(placeLine(font, items, range, params.scale, int(laid.size())));
        begin = end + 1;
    }

    float fontLineHeight = font.getLineHeight() * params.scale;
    float lineHeight = params.lineHeight > 0.f ? params.lineHeight : fontLineHeight;
    float longest = 0.f;
    for (const LaidLine& line : laid)
        longest = std::max(longest, line.width);
    float textHeight = lineHeight * float(laid.size());
    Size box(params.dimensions.width > 0.f ? params.dimensions.width : longest,
             params.dimensions.height > 0.f ? params.dimensions.height : textHeight);
    result.contentSize = box;

    // A line taller than the font's keeps the glyphs in its middle.
    float inset = (lineHeight - fontLineHeight) / 2;
    // With a box 100 high and text 40 high, the first line's top is at 100, 70 or 40 for top,
    // centre and bottom. Text taller than a centred box sticks out equally above and below.
    float firstTop = box.height - (box.height - textHeight) * alignmentFactor(params.vAlignment);
    for (size_t i = 0; i < laid.size(); ++i)
    {
        TextLine line;
        line.width = laid[i].width;
        line.x = (box.width - line.width) * alignmentFactor(params.hAlignment);
        line.top = firstTop - lineHeight * float(i);
        line.firstGlyph = result.glyphs.size();
        line.glyphCount = laid[i].glyphs.size();
        for (PlacedGlyph& glyph : laid[i].glyphs)
        {
            glyph.origin = Vec2(line.x + glyph.origin.x, line.top - inset);
            glyph.rect = placeGlyph(*glyph.glyph, glyph.origin, params.scale);
            result.glyphs.push_back(glyph);
        }
        result.lines.push_back(line);
    }
    return result;
}

}  // namespace engine
