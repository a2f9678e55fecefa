#include "server/Nickname.h"

#include <cstdint>
#include <string_view>

namespace duel
{
namespace
{
constexpr std::string_view kAsciiPunctuation = " .-_!?()[]+=@~,";

// The code point at text[i] (advancing i), or -1 for a byte that starts no valid UTF-8 sequence.
int32_t nextCodePoint(std::string_view text, size_t& i)
{
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t lead = byte(i++);
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4 || i + extra > text.size())
        return -1;
    int32_t cp = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k)
    {
        uint8_t next = byte(i + k);
        if ((next & 0xC0) != 0x80)
            return -1;
        cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr int32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return -1;
    i += extra;
    return cp;
}

bool isShown(int32_t cp)
{
    if (cp < 0x80)
    {
        bool alnum = (cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
        return alnum || kAsciiPunctuation.find(static_cast<char>(cp)) != std::string_view::npos;
    }
    if (cp < 0xA0 || cp == 0xAD)
        return false;
    // General punctuation spaces, zero-width and direction marks, the byte order mark, U+FFF0..U+FFFF.
    if ((cp >= 0x2000 && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202F) || (cp >= 0x205F && cp <= 0x206F))
        return false;
    return cp != 0xFEFF && !(cp >= 0xFFF0 && cp <= 0xFFFF);
}

void append(std::string& out, int32_t cp)
{
    if (cp < 0x80)
    {
        out += static_cast<char>(cp);
    }
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
}  // namespace

std::string Nickname::clean(std::string_view raw)
{
    if (raw.size() > kMaxRawBytes)
        raw = raw.substr(0, kMaxRawBytes);
    std::string out;
    size_t letters = 0;
    bool inTag = false;
    bool pendingSpace = false;
    size_t i = 0;
    while (i < raw.size() && letters < kMaxLetters)
    {
        int32_t cp = nextCodePoint(raw, i);
        if (inTag)
        {
            inTag = cp != '>';
            continue;
        }
        if (cp == '<')
        {
            // A tag runs to the next '>'; a '<' that no '>' closes is only dropped itself.
            inTag = raw.find('>', i) != std::string_view::npos;
            continue;
        }
        if (cp < 0 || !isShown(cp))
            continue;
        if (cp == ' ')
        {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace)
        {
            // A space is kept only with a letter after it: a name never ends in one, so cleaning twice
            // changes nothing.
            if (letters + 2 > kMaxLetters)
                break;
            out += ' ';
            ++letters;
            pendingSpace = false;
        }
        append(out, cp);
        ++letters;
    }
    return out;
}
}  // namespace duel
