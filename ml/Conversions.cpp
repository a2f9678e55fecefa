/*
 * Converts values to and from their text forms. Reading a point peels the text layer by layer: the
 * "add:" offset first, then the edge prefixes, then the split at "x", then a random range, and
 * last a plain number. Sizes and rectangles take the same path, and the design size is asked from
 * the running view on each conversion, so a result holds only for the view it was read under. Text
 * that can't be read gives a fallback such as zero or white instead of an error.
 */
#include "ml/Conversions.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "ml/Log.h"
#include "ml/Random.h"

using engine::Point;
using engine::Size;

namespace
{

// snprintf returns the length the full text would have had, so the count is cut to the N - 1
// characters that fit; a negative result, an error, gives an empty string.
template <size_t N>
std::string format(const char* pattern, double value)
{
    char buffer[N];
    int n = std::snprintf(buffer, sizeof buffer, pattern, value);
    return std::string(buffer, n < 0 ? 0 : std::min<size_t>(n, N - 1));
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// What a stream extraction of a float reads: blanks, an optional sign, then a decimal number with an
// optional exponent; anything else gives 0.
float readNumber(std::string_view text)
{
    size_t i = 0;
    // from_chars accepts neither leading blanks nor a plus sign, so both are consumed by hand, and
    // the minus is applied at the end.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    auto isDigit = [&text](size_t k)
    { return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); };
    // A digit, or a dot followed by a digit, must come next. This turns away "inf" and "nan",
    // which from_chars would accept, and a second sign as in "--5".
    if (!isDigit(i) && !(i < text.size() && text[i] == '.' && isDigit(i + 1)))
        return 0.f;
    double value = 0.0;
    auto result =
        std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    if (result.ec != std::errc())
        return 0.f;
    if (negative)
        value = -value;
    // 1e39 fits a double but not a float, and casting it would be undefined, so it is clamped to
    // the largest float first.
    if (std::fabs(value) > FLT_MAX)
        return value < 0 ? -FLT_MAX : FLT_MAX;
    return static_cast<float>(value);
}

// "10..20" with a draw of 0.25 gives 0.25 * (20 - 10) + 10 = 12.5. The right part is read
// recursively, so in "1..2..3" the upper bound is itself drawn between 2 and 3.
float readFloat(std::string_view text)
{
    size_t dots = text.find("..");
    if (dots == std::string_view::npos)
        return readNumber(text);
    float l = readNumber(text.substr(0, dots));
    float r = readFloat(text.substr(dots + 2));
    return rand_0_1() * (r - l) + l;
}

struct Anchor
{
    std::string_view prefix;
    // Where the point is measured from, as fractions of the design size; `scale` multiplies instead.
    float fx;
    float fy;
    bool scale;
};

// Each prefix includes its colon, so "right:" does not match the start of "righttop:" and the
// order of the entries does not matter.
constexpr Anchor kAnchors[] = {
    {"frame:", 0.f, 0.f, true},      {"right:", 1.f, 0.f, false},       {"top:", 0.f, 1.f, false},
    {"righttop:", 1.f, 1.f, false},  {"halfbottom:", 0.5f, 0.f, false}, {"halftop:", 0.5f, 1.f, false},
    {"lefthalf:", 0.f, 0.5f, false}, {"righthalf:", 1.f, 0.5f, false},
};

// Prefixes nest, because the text after one is read as a point again. On an 800x600 design
// "right:top:-10x-20" first gives -10x580 and then 790x580, while "frame:0.5x0.5" gives 400x300.
// Text without an "x" gives 0x0.
Point readPoint(std::string_view text, const Size& design)
{
    for (const Anchor& anchor : kAnchors)
    {
        if (!startsWith(text, anchor.prefix))
            continue;
        Point p = readPoint(text.substr(anchor.prefix.size()), design);
        if (anchor.scale)
            return Point(p.x * design.width, p.y * design.height);
        return Point(design.width * anchor.fx + p.x, design.height * anchor.fy + p.y);
    }
    size_t x = text.find('x');
    if (x == std::string_view::npos)
        return Point();
    return Point(readFloat(text.substr(0, x)), readFloat(text.substr(x + 1)));
}

// Without a view the size is zero, so the edge prefixes add nothing and "frame:" gives 0x0.
Size designSize()
{
    const engine::View* view = engine::Director::getInstance()->getOpenGLView();
    return view ? view->getDesignResolutionSize() : Size();
}

// Splits at the first "add:" and reads the rest the same way, so offsets can be chained and can
// carry prefixes of their own. With a design width of 800, "right:0x0add:-10x5" gives 790x5.
// `whole` serves only the log message, which has to show the full text and not the remaining
// slice.
Point readPointWithOffset(std::string_view text, const Size& design, std::string_view whole)
{
    size_t k = text.find("add:");
    if (k == std::string_view::npos)
        return readPoint(text, design);
    if (k == 0)
        log_once("strToPoint: [%.*s] has nothing before \"add:\", the offset is taken from 0x0",
                 static_cast<int>(whole.size()), whole.data());
    Point offset = readPointWithOffset(text.substr(k + 4), design, whole);
    return readPoint(text.substr(0, k), design) + offset;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads `count` bytes of two hexadecimal digits each; false when the text is not exactly that.
bool readHexBytes(const std::string& text, uint8_t* bytes, size_t count)
{
    if (text.size() != count * 2)
        return false;
    // "ff" gives 15 * 16 + 15 = 255. A bad digit stops the loop with the earlier bytes already
    // written, so callers must not use `bytes` after false.
    for (size_t i = 0; i < count; ++i)
    {
        int high = hexDigit(text[2 * i]);
        int low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return true;
}

struct BlendName
{
    const char* name;
    engine::BlendFunc blend;
};

constexpr BlendName kBlendNames[] = {
    {"additive", engine::BlendFunc::ADDITIVE},
    {"disable", engine::BlendFunc::DISABLE},
    {"alphapremultiplied", engine::BlendFunc::ALPHA_PREMULTIPLIED},
    {"alphanonpremultiplied", engine::BlendFunc::ALPHA_NON_PREMULTIPLIED},
};

}  // namespace

std::string boolToStr(bool value)
{
    return value ? "yes" : "no";
}

bool strToBool(const std::string& text)
{
    return text == "yes" || text == "Yes" || text == "true" || text == "True";
}

std::string intToStr(int value)
{
    return std::to_string(value);
}

// "4294967295" is parsed in 64 bits and becomes -1 here; strTo<unsigned int> casts that back to
// 4294967295.
int strToInt(const std::string& text)
{
    // Beyond the int range the value wraps, so the unsigned form reads texts up to 4294967295.
    return static_cast<int>(std::strtoll(text.c_str(), nullptr, 10));
}

// Parsed on its own because going through strToInt would keep only the low 32 bits.
template <>
unsigned long strTo<unsigned long>(const std::string& text)
{
    return static_cast<unsigned long>(std::strtoull(text.c_str(), nullptr, 10));
}

template <>
unsigned long long strTo<unsigned long long>(const std::string& text)
{
    return std::strtoull(text.c_str(), nullptr, 10);
}

template <>
std::string toStr<unsigned long>(const unsigned long& value)
{
    return std::to_string(value);
}

template <>
std::string toStr<unsigned long long>(const unsigned long long& value)
{
    return std::to_string(value);
}

// Rounding makes the text lossy: 1.239 is written as "1.24" and reads back as that. Points, sizes
// and rectangles are written through here and lose the same digits.
std::string floatToStr(float value)
{
    return format<64>("%.2f", value);
}

std::string floatToStr2(float value)
{
    return format<64>("%f", value);
}

float strToFloat(const std::string& text)
{
    return readFloat(text);
}

std::string pointToStr(const Point& point)
{
    return floatToStr(point.x) + "x" + floatToStr(point.y);
}

Point strToPoint(const std::string& text)
{
    return readPointWithOffset(text, designSize(), text);
}

// Searches the whole text and not just its start, because a prefix can also follow "add:" or stand
// in the size half of a rectangle, as in "0x0,frame:1x1".
bool isScreenRelative(const std::string& text)
{
    // Every prefix ends with a colon; most texts have none.
    if (text.find(':') == std::string::npos)
        return false;
    for (const Anchor& anchor : kAnchors)
        if (text.find(anchor.prefix) != std::string::npos)
            return true;
    return false;
}

std::string sizeToStr(const Size& size)
{
    return pointToStr(Point(size));
}

Size strToSize(const std::string& text)
{
    return Size(strToPoint(text));
}

std::string rectToStr(const engine::Rect& rect)
{
    return pointToStr(rect.origin) + "," + sizeToStr(rect.size);
}

engine::Rect strToRect(const std::string& text)
{
    std::string_view view = text;
    // Without a comma the whole text is the origin and the size is 0x0; anything after a second
    // comma is ignored. Both halves use one design size, so "0x0,frame:1x1" covers the full design
    // area.
    size_t comma = view.find(',');
    std::string_view origin = view.substr(0, comma);
    std::string_view size = comma == std::string_view::npos ? std::string_view() : view.substr(comma + 1);
    size = size.substr(0, size.find(','));
    const Size design = designSize();
    return engine::Rect(readPointWithOffset(origin, design, text),
                        Size(readPointWithOffset(size, design, text)));
}

engine::Color3B strToColor3B(const std::string& text)
{
    uint8_t bytes[3];
    // Empty text is an accepted way to ask for white, so it returns before the malformed-text
    // message.
    if (text.empty())
        return engine::Color3B::WHITE;
    if (!readHexBytes(text, bytes, 3))
    {
        log_once("strToColor3B: colour [%s] is not six hexadecimal digits (rrggbb), white is used",
                 text.c_str());
        return engine::Color3B::WHITE;
    }
    return engine::Color3B(bytes[0], bytes[1], bytes[2]);
}

// Alpha is the last byte: "ff000080" is red with alpha 128. A six-digit colour is malformed here,
// as the length must be exactly eight.
engine::Color4B strToColor4B(const std::string& text)
{
    uint8_t bytes[4];
    if (text.empty())
        return engine::Color4B();
    if (!readHexBytes(text, bytes, 4))
    {
        log_once("strToColor4B: colour [%s] is not eight hexadecimal digits (rrggbbaa), opaque white is used",
                 text.c_str());
        return engine::Color4B();
    }
    return engine::Color4B(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// The match is exact and case-sensitive, so "Additive" ends in the warning and DISABLE.
engine::BlendFunc strToBlendFunc(const std::string& text)
{
    for (const BlendName& entry : kBlendNames)
        if (text == entry.name)
            return entry.blend;
    engine::log("Warning: strToBlendFunc not know blending by string [%s]", text.c_str());
    return engine::BlendFunc::DISABLE;
}

// Searches the same table in reverse. A blend function outside it becomes "", which strToBlendFunc
// would read back as DISABLE.
std::string blendFuncToStr(const engine::BlendFunc& blend)
{
    for (const BlendName& entry : kBlendNames)
        if (blend == entry.blend)
            return entry.name;
    return std::string();
}
