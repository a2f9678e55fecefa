#pragma once
// A bitmap font baked from a TrueType file: one page of glyph images (a fill colour, optionally inside a
// baked-in outline) and its description in the text .fnt format ("info", "common", "page", "chars",
// one "char" per glyph, "kernings").
#include <cstdint>
#include <string>
#include <vector>

#include <stb/stb_truetype.h>

#include "tools/art/RgbaImage.h"

namespace art
{

class BitmapFont
{
public:
    struct Style
    {
        std::string face;            // named in the "info" line
        int size = 32;               // pixels from the highest ascender to the lowest descender
        bool bold = false;           // only described: the TrueType file is what makes it bold
        int outline = 0;             // pixels of outline around every glyph, 0 for none
        uint32_t fill = 0xffffff;    // 0xRRGGBB
        uint32_t outlineColour = 0;  // 0xRRGGBB
    };

    // False, with `error`, when the file cannot be read or is no TrueType font.
    bool loadTrueType(const std::string& path, std::string& error);
    // Renders the code points the font has (the others are skipped and counted in missing()).
    bool bake(const Style& style, const std::vector<int>& codePoints, std::string& error);

    const RgbaImage& page() const { return _page; }
    const std::vector<int>& missing() const { return _missing; }
    std::string fntText(const std::string& pageFile) const;

private:
    struct Glyph
    {
        int id = 0;
        int x = 0, y = 0, width = 0, height = 0;
        int xoffset = 0, yoffset = 0, xadvance = 0;
        RgbaImage image;
    };
    struct Kerning
    {
        int first = 0, second = 0, amount = 0;
    };

    Glyph renderGlyph(int codePoint, float scale, int base) const;
    void collectKernings(float scale);

    std::vector<unsigned char> _ttf;
    stbtt_fontinfo _info{};
    Style _style;
    int _lineHeight = 0;
    int _base = 0;
    std::vector<Glyph> _glyphs;
    std::vector<Kerning> _kernings;
    std::vector<int> _missing;
    RgbaImage _page;
};

}  // namespace art
