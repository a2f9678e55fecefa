/*
 * Parses a font description line by line. splitLine cuts a line into a tag and its key=value
 * pairs, and Reader stores what the tag calls for in the caller's BitmapFontData. Bad entries are
 * dropped singly, while a missing common line or page fails the whole parse. Glyphs are matched to
 * pages after the last line, so a char line may come before the page line it refers to.
 */
#include "engine/label/BitmapFontParser.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"

namespace engine
{

namespace
{

// Values stay text until a number is asked for, so a bad value does no harm under a key that is
// not used.
struct Line
{
    std::string tag;
    std::map<std::string, std::string> values;

    // False when the key is missing or not an integer.
    bool integer(const char* key, long& out) const
    {
        auto it = values.find(key);
        // Empty text must be caught here: strtol would stop at its terminator at once, and the
        // test at the end would accept it as 0.
        if (it == values.end() || it->second.empty())
            return false;
        // strtol sets errno on overflow but does not clear it on success, so an older error would
        // reject a good number.
        errno = 0;
        char* end = nullptr;
        out = std::strtol(it->second.c_str(), &end, 10);
        // For 12a, end stops at the a and the value is refused. By then out already holds 12, so
        // callers must go by the result.
        return errno == 0 && *end == '\0';
    }

    long integerOr(const char* key, long fallback) const
    {
        long value = 0;
        return integer(key, value) ? value : fallback;
    }

    std::string text(const char* key) const
    {
        auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
};

// The line page id=0 file="my font.png" gives the tag page, id with 0 and file with my font.png.
// When a key is repeated, the last value stays.
Line splitLine(const std::string& raw)
{
    Line line;
    size_t i = 0, n = raw.size();
    auto skipBlanks = [&]
    {
        // The carriage return of a Windows line end survives getline; as a blank it does not stick
        // to the last value.
        while (i < n && (raw[i] == ' ' || raw[i] == '\t' || raw[i] == '\r'))
            ++i;
    };
    skipBlanks();
    while (i < n && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r')
        line.tag += raw[i++];
    // Each round takes at least one character, of a key or the equals sign, so the loop comes to
    // an end.
    while (true)
    {
        skipBlanks();
        if (i >= n)
            break;
        std::string key;
        while (i < n && raw[i] != '=' && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r')
            key += raw[i++];
        // Stays empty for a key without an equals sign.
        std::string value;
        if (i < n && raw[i] == '=')
        {
            ++i;
            if (i < n && raw[i] == '"')
            {
                ++i;
                // Blanks inside quotes belong to the value. Without a closing quote it runs to the
                // end of the line.
                while (i < n && raw[i] != '"')
                    value += raw[i++];
                if (i < n)
                    ++i;
            }
            else
            {
                while (i < n && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r')
                    value += raw[i++];
            }
        }
        line.values[key] = value;
    }
    return line;
}

class Reader
{
public:
    // Both arguments are kept as references and must outlive the Reader.
    Reader(const std::string& name, BitmapFontData& out) : _name(name), _out(out) {}

    void read(const Line& line, int number)
    {
        if (line.tag == "info")
        {
            _out.face = line.text("face");
            _out.size = std::fabs(float(line.integerOr("size", 0)));
        }
        else if (line.tag == "common")
        {
            readCommon(line);
        }
        else if (line.tag == "page")
        {
            readPage(line, number);
        }
        else if (line.tag == "char")
        {
            readChar(line, number);
        }
        else if (line.tag == "kerning")
        {
            readKerning(line, number);
        }
    }

    bool hasCommon() const { return _hasCommon; }

private:
    void readCommon(const Line& line)
    {
        long lineHeight = 0, base = 0;
        // Not logged here: if no other common line is usable, parse reports it at the end.
        if (!line.integer("lineHeight", lineHeight) || lineHeight <= 0)
            return;
        _hasCommon = true;
        _out.lineHeight = float(lineHeight);
        // Without a base, the baseline is placed at the full line height.
        _out.base = line.integer("base", base) ? float(base) : float(lineHeight);
        _out.scaleW = int(std::max(0L, line.integerOr("scaleW", 0)));
        _out.scaleH = int(std::max(0L, line.integerOr("scaleH", 0)));
    }

    void readPage(const Line& line, int number)
    {
        long id = 0;
        std::string file = line.text("file");
        if (!line.integer("id", id) || id < 0 || file.empty())
        {
            skipped(number, "page without id or file");
            return;
        }
        _out.pages[int(id)] = file;
    }

    void readChar(const Line& line, int number)
    {
        long id, x, y, width, height, xoffset, yoffset, xadvance;
        if (!line.integer("id", id) || !line.integer("x", x) || !line.integer("y", y) ||
            !line.integer("width", width) || !line.integer("height", height) ||
            !line.integer("xoffset", xoffset) || !line.integer("yoffset", yoffset) ||
            !line.integer("xadvance", xadvance))
        {
            skipped(number, "char entry with a missing or non-numeric field");
            return;
        }
        // 0x10FFFF is the last Unicode code point. A width or height of 0 passes, so a space can
        // have an advance and nothing to draw.
        if (id < 0 || id > 0x10FFFF || x < 0 || y < 0 || width < 0 || height < 0)
        {
            skipped(number, "char entry with a negative or out-of-range value");
            return;
        }
        // With scaleW 256, x=250 and width=6 just fit, while width=7 reaches 257 and is skipped. A
        // scale of 0 leaves its axis unchecked, which is also the state before a common line has
        // been read.
        if ((_out.scaleW > 0 && x + width > _out.scaleW) || (_out.scaleH > 0 && y + height > _out.scaleH))
        {
            skipped(number, "char rectangle outside the page");
            return;
        }
        FontGlyph glyph;
        glyph.textureRect = Rect(float(x), float(y), float(width), float(height));
        // Still the id from the file, 0 when absent. Whether that page exists is tested at the end
        // of parse.
        glyph.page = int(line.integerOr("page", 0));
        glyph.offsetX = float(xoffset);
        glyph.offsetY = float(yoffset);
        glyph.advance = float(xadvance);
        _out.glyphs[char32_t(id)] = glyph;
    }

    void readKerning(const Line& line, int number)
    {
        long first, second, amount;
        if (!line.integer("first", first) || !line.integer("second", second) ||
            !line.integer("amount", amount) || first < 0 || second < 0)
        {
            skipped(number, "kerning entry with a missing or non-numeric field");
            return;
        }
        // The amount may be negative, which draws the pair together. A repeated pair keeps its
        // last amount.
        _out.kerning[BitmapFontData::kerningKey(char32_t(first), char32_t(second))] = float(amount);
    }

    void skipped(int number, const char* what)
    {
        log("BitmapFont: [%s] line %d: %s, skipped", _name.c_str(), number, what);
    }

    const std::string& _name;
    BitmapFontData& _out;
    bool _hasCommon = false;
};

}  // namespace

bool BitmapFontParser::parse(const std::string& text, const std::string& name, BitmapFontData& out)
{
    // Removes what an earlier parse left. After a false result, out may be partly filled.
    out = BitmapFontData();
    // BMF opens the binary form of the format and an angle bracket the XML form.
    if (text.compare(0, 3, "BMF") == 0 || text.compare(0, 1, "<") == 0)
    {
        log("BitmapFont: [%s] is not in the text format", name.c_str());
        return false;
    }
    Reader reader(name, out);
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw))
        reader.read(splitLine(raw), ++number);
    if (!reader.hasCommon())
    {
        log("BitmapFont: [%s] has no \"common\" line with a positive lineHeight", name.c_str());
        return false;
    }
    if (out.pages.empty())
    {
        log("BitmapFont: [%s] names no page image", name.c_str());
        return false;
    }
    // Glyphs of pages the file never names cannot be drawn.
    for (auto it = out.glyphs.begin(); it != out.glyphs.end();)
    {
        if (out.pages.count(it->second.page))
        {
            ++it;
            continue;
        }
        log("BitmapFont: [%s] char %u is on page %d, which is not defined; skipped", name.c_str(),
            unsigned(it->first), it->second.page);
        // erase returns the entry that follows; the erased iterator itself must not be advanced.
        it = out.glyphs.erase(it);
    }
    return true;
}

}  // namespace engine
