// td_fontgen --ttf FILE --face NAME --size PIXELS [--bold] [--outline PIXELS] [--fill RRGGBB]
//            [--outline-colour RRGGBB] --out FONT.fnt
// Bakes ASCII, the Latin-1 letters, Cyrillic and a few typographic marks into FONT.png and FONT.fnt.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/art/BitmapFont.h"
#include "tools/art/TextFile.h"

namespace
{

// The ranges are inclusive, ascending and do not overlap, so no code point is listed twice. The
// list does not depend on the font: bake skips what the font lacks and main reports it.
std::vector<int> codePoints()
{
    std::vector<int> points;
    for (int c = 32; c <= 126; ++c)
        points.push_back(c);
    for (int c = 0xa0; c <= 0xff; ++c)
        points.push_back(c);
    for (int c = 0x400; c <= 0x45f; ++c)
        points.push_back(c);
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201c, 0x201d, 0x2026, 0x20ac, 0x2116})
        points.push_back(c);
    return points;
}

// Accepts exactly six characters that strtoul reads to the end: "ff8000" gives 0xff8000, "fff"
// fails on its length and "12345g" because parsing stops at the g. `colour` is written only on
// success, so a refused value leaves the default in place.
bool parseColour(const char* text, uint32_t& colour)
{
    char* end = nullptr;
    unsigned long value = std::strtoul(text, &end, 16);
    if (std::strlen(text) != 6 || *end != '\0')
        return false;
    colour = uint32_t(value);
    return true;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: td_fontgen --ttf FILE --face NAME --size PIXELS [--bold] [--outline PIXELS]\n"
                 "                  [--fill RRGGBB] [--outline-colour RRGGBB] --out FONT.fnt\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    art::BitmapFont::Style style;
    std::string ttf, out;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        // "--bold" is tested first because it is the only option without a value. Any other
        // argument in last place ends in usage(), so every ++i below stays inside argv.
        bool hasValue = i + 1 < argc;
        if (arg == "--bold")
            style.bold = true;
        else if (!hasValue)
            return usage();
        else if (arg == "--ttf")
            ttf = argv[++i];
        else if (arg == "--face")
            style.face = argv[++i];
        else if (arg == "--size")
            style.size = std::atoi(argv[++i]);
        else if (arg == "--outline")
            style.outline = std::atoi(argv[++i]);
        else if (arg == "--out")
            out = argv[++i];
        else if (arg == "--fill"             ? !parseColour(argv[++i], style.fill)
                 : arg == "--outline-colour" ? !parseColour(argv[++i], style.outlineColour)
                                             : true)
            return usage();
    }
    // The length test comes before substr, so size() - 4 cannot wrap, and it asks for at least one
    // character before ".fnt". A size that is no number becomes 0 in atoi and fails the lower
    // bound of 4.
    if (ttf.empty() || out.size() < 5 || out.substr(out.size() - 4) != ".fnt" || style.size < 4 ||
        style.size > 256 || style.outline < 0 || style.outline > 16)
        return usage();
    art::BitmapFont font;
    std::string error;
    // The font must be loaded before it is baked; the || stops at the first failure, whose reason
    // is in `error`.
    if (!font.loadTrueType(ttf, error) || !font.bake(style, codePoints(), error))
    {
        std::fprintf(stderr, "td_fontgen: %s\n", error.c_str());
        return 1;
    }
    std::string pagePath = out.substr(0, out.size() - 4) + ".png";
    // The page is saved beside the .fnt, but the .fnt names it without its directory: "ui/big.fnt"
    // saves "ui/big.png" and refers to "big.png".
    size_t slash = pagePath.find_last_of('/');
    std::string pageFile = slash == std::string::npos ? pagePath : pagePath.substr(slash + 1);
    if (!font.page().savePng(pagePath) || !art::writeTextFile(out, font.fntText(pageFile)))
    {
        std::fprintf(stderr, "td_fontgen: cannot write %s\n", out.c_str());
        return 1;
    }
    // Missing glyphs are only warnings; the files are already written and the exit code stays 0.
    for (int missing : font.missing())
        std::fprintf(stderr, "td_fontgen: %s has no glyph for U+%04X\n", ttf.c_str(), missing);
    std::printf("%s: page %dx%d\n", out.c_str(), font.page().width(), font.page().height());
    return 0;
}
