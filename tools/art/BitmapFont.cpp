/*
 * Turns a TrueType font into a single page of glyph pictures, with an optional outline, and a text
 * that describes them. The font has to be loaded first; baking then renders the glyphs, packs them
 * onto the page and collects the kerning pairs. The description is written from what the last bake
 * left in the members, so it belongs after a bake that returned true. Rendering, line metrics and
 * kerning share one scale, taken from the style's pixel size.
 */
#include "tools/art/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/art/RectPacker.h"

namespace art
{

namespace
{

// The packer keeps this gap between glyphs, and fntText() reports the same number as the spacing.
constexpr int kPadding = 2;
constexpr int kMaxPage = 2048;

uint8_t channel(uint32_t rgb, int shift)
{
    return uint8_t((rgb >> shift) & 0xff);
}

// Straight-alpha "fill over outline" for one pixel; fill and outline coverage in 0..1.
void composite(uint8_t* out, float fill, float outline, uint32_t fillRgb, uint32_t outlineRgb)
{
    // The outline shows only where the fill leaves room: fill 0.5 over outline 1 gives alpha 1 and
    // an even mix of both colours.
    float alpha = fill + outline * (1 - fill);
    for (int c = 0; c < 3; ++c)
    {
        // The shifts 16, 8 and 0 pick red, green and blue in turn.
        float f = channel(fillRgb, 16 - 8 * c), o = channel(outlineRgb, 16 - 8 * c);
        // A fully transparent pixel takes the fill colour, which also avoids dividing by zero.
        float value = alpha > 0 ? (f * fill + o * outline * (1 - fill)) / alpha : f;
        out[c] = uint8_t(std::lround(std::clamp(value, 0.f, 255.f)));
    }
    out[3] = uint8_t(std::lround(std::clamp(alpha, 0.f, 1.f) * 255));
}

}  // namespace

bool BitmapFont::loadTrueType(const std::string& path, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
    {
        error = path + ": cannot be opened";
        return false;
    }
    // stb_truetype keeps pointing into these bytes instead of copying them, so _ttf has to stay
    // unchanged for as long as _info is used.
    _ttf.clear();
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        _ttf.insert(_ttf.end(), buffer, buffer + n);
    std::fclose(file);
    int offset = stbtt_GetFontOffsetForIndex(_ttf.data(), 0);
    if (_ttf.size() < 12 || offset < 0 || !stbtt_InitFont(&_info, _ttf.data(), offset))
    {
        error = path + ": not a TrueType font";
        return false;
    }
    return true;
}

BitmapFont::Glyph BitmapFont::renderGlyph(int codePoint, float scale, int base) const
{
    int index = stbtt_FindGlyphIndex(&_info, codePoint);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_info, index, &advance, &bearing);
    Glyph glyph;
    glyph.id = codePoint;
    const int outline = _style.outline;
    // The outline widens every glyph; the advance grows with it so that an outline never covers the
    // fill of the glyph before.
    glyph.xadvance = int(std::lround(advance * scale)) + outline;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&_info, index, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // A glyph without pixels, such as the space, keeps its advance and has no picture; its width
    // and height stay 0.
    if (w <= 0 || h <= 0)
        return glyph;
    std::vector<unsigned char> coverage(size_t(w) * h);
    stbtt_MakeGlyphBitmap(&_info, coverage.data(), w, h, w, scale, scale, index);

    const int pad = outline > 0 ? outline + 1 : 0;
    const int width = w + 2 * pad, height = h + 2 * pad;
    // Takes picture coordinates, which include the pad, and gives 0 outside the glyph's box, so
    // the search for the outline may look past the edges.
    auto fillAt = [&](int x, int y) -> float
    {
        x -= pad;
        y -= pad;
        if (x < 0 || y < 0 || x >= w || y >= h)
            return 0.f;
        return coverage[size_t(y) * w + x] / 255.f;
    };
    glyph.image = RgbaImage(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            float ring = 0;
            for (int dy = -pad; dy <= pad && outline > 0; ++dy)
                for (int dx = -pad; dx <= pad; ++dx)
                {
                    // Full strength near the fill, then a soft edge: with an outline of 2, a
                    // distance of 1 gives 1, 2 gives 0.5 and 3 gives 0. The strongest neighbour
                    // decides the ring.
                    float reach = std::clamp(outline + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.f, 1.f);
                    ring = std::max(ring, fillAt(x + dx, y + dy) * reach);
                }
            composite(glyph.image.pixel(x, y), fillAt(x, y), ring, _style.fill, _style.outlineColour);
        }
    glyph.width = width;
    glyph.height = height;
    // Half of the advance added for the outline goes before the fill. With x0 = 1 and an outline
    // of 2 the pad is 3, so the offset is 1 - 3 + 1 = -1 and the fill starts at 2.
    glyph.xoffset = x0 - pad + (outline + 1) / 2;
    // y0 is counted downwards from the baseline and is negative above it: base 30, y0 = -20 and
    // pad 3 put the picture 7 below the line's top.
    glyph.yoffset = base + y0 - pad;
    return glyph;
}

void BitmapFont::collectKernings(float scale)
{
    _kernings.clear();
    for (const Glyph& a : _glyphs)
        for (const Glyph& b : _glyphs)
        {
            // Pairs are limited to codes up to 126, as the work grows with the square of the glyph
            // count.
            if (a.id > 126 || b.id > 126)
                continue;
            int amount = int(std::lround(stbtt_GetCodepointKernAdvance(&_info, a.id, b.id) * scale));
            if (amount != 0)
                _kernings.push_back({a.id, b.id, amount});
        }
}

bool BitmapFont::bake(const Style& style, const std::vector<int>& codePoints, std::string& error)
{
    _style = style;
    _glyphs.clear();
    _missing.clear();
    float scale = stbtt_ScaleForPixelHeight(&_info, float(style.size));
    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&_info, &ascent, &descent, &lineGap);
    _base = int(std::lround(ascent * scale)) + style.outline;
    // The descent is normally negative, so subtracting it adds the part below the baseline. The
    // outline counts twice, above and below.
    _lineHeight = int(std::lround((ascent - descent + lineGap) * scale)) + 2 * style.outline;
    std::vector<int> sorted = codePoints;
    std::sort(sorted.begin(), sorted.end());
    // unique() drops only neighbouring duplicates, hence the sort before it.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int codePoint : sorted)
    {
        // Index 0 means that the font has no such glyph. The code point is noted in _missing and
        // the bake goes on.
        if (codePoint != ' ' && stbtt_FindGlyphIndex(&_info, codePoint) == 0)
        {
            _missing.push_back(codePoint);
            continue;
        }
        _glyphs.push_back(renderGlyph(codePoint, scale, _base));
    }
    std::vector<RectPacker::Box> boxes;
    // The boxes keep the order of _glyphs, so place i belongs to glyph i. Empty glyphs ask for one
    // pixel.
    for (const Glyph& g : _glyphs)
        boxes.push_back({std::max(g.width, 1), std::max(g.height, 1)});
    RectPacker packer;
    if (!packer.pack(boxes, kPadding, kMaxPage))
    {
        // _page and _kernings are not touched on this way out and still hold what they held before
        // the call.
        error = "glyphs do not fit a page of " + std::to_string(kMaxPage) + " pixels";
        return false;
    }
    _page = RgbaImage(packer.sheetWidth(), packer.sheetHeight());
    for (size_t i = 0; i < _glyphs.size(); ++i)
    {
        Glyph& g = _glyphs[i];
        g.x = packer.places()[i].x;
        g.y = packer.places()[i].y;
        if (g.width > 0)
            _page.blit(g.image, PixelRect{0, 0, g.width, g.height}, g.x, g.y);
    }
    collectKernings(scale);
    return true;
}

std::string BitmapFont::fntText(const std::string& pageFile) const
{
    std::string out;
    char line[512];
    int o = _style.outline;
    std::snprintf(
        line, sizeof line,
        "info face=\"%s\" size=%d bold=%d italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
        "padding=0,0,0,0 spacing=%d,%d outline=%d\n",
        _style.face.c_str(), _style.size, _style.bold ? 1 : 0, kPadding, kPadding, o);
    out += line;
    std::snprintf(line, sizeof line, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n",
                  _lineHeight, _base, _page.width(), _page.height());
    out += line;
    out += "page id=0 file=\"" + pageFile + "\"\n";
    out += "chars count=" + std::to_string(_glyphs.size()) + "\n";
    for (const Glyph& g : _glyphs)
    {
        std::snprintf(
            line, sizeof line,
            "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
            g.id, g.x, g.y, g.width, g.height, g.xoffset, g.yoffset, g.xadvance);
        out += line;
    }
    if (!_kernings.empty())
    {
        out += "kernings count=" + std::to_string(_kernings.size()) + "\n";
        for (const Kerning& k : _kernings)
        {
            std::snprintf(line, sizeof line, "kerning first=%d second=%d amount=%d\n", k.first, k.second,
                          k.amount);
            out += line;
        }
    }
    return out;
}

}  // namespace art
