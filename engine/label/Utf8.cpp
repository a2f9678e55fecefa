/*
 * Converts between UTF-8 bytes and code points, putting a replacement character where the input is
 * invalid. Decoding takes the length, the second byte's range and the first bits from the lead
 * byte, then adds six bits from each later byte. Encoding chooses the length by the size of the
 * code point.
 */
#include "engine/label/Utf8.h"

#include <cstdint>

namespace engine
{

namespace
{

// The well-formed byte sequences of the Unicode standard: the lead byte fixes the length and the range
// of the second byte; every later byte is 0x80..0xBF.
struct Lead
{
    int length;
    uint8_t secondMin;
    uint8_t secondMax;
    char32_t bits;
};

// The narrowed second-byte ranges do the checking: after 0xE0 and 0xF0 they shut out overlong
// forms, after 0xED surrogates, and after 0xF4 values above U+10FFFF. On false, lead is left
// unset.
bool readLead(uint8_t byte, Lead& lead)
{
    if (byte >= 0xC2 && byte <= 0xDF)
        lead = {2, 0x80, 0xBF, char32_t(byte & 0x1F)};
    else if (byte == 0xE0)
        lead = {3, 0xA0, 0xBF, char32_t(byte & 0x0F)};
    else if ((byte >= 0xE1 && byte <= 0xEC) || byte == 0xEE || byte == 0xEF)
        lead = {3, 0x80, 0xBF, char32_t(byte & 0x0F)};
    else if (byte == 0xED)
        lead = {3, 0x80, 0x9F, char32_t(byte & 0x0F)};
    else if (byte == 0xF0)
        lead = {4, 0x90, 0xBF, char32_t(byte & 0x07)};
    else if (byte >= 0xF1 && byte <= 0xF3)
        lead = {4, 0x80, 0xBF, char32_t(byte & 0x07)};
    else if (byte == 0xF4)
        lead = {4, 0x80, 0x8F, char32_t(byte & 0x07)};
    else
        return false;
    return true;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = kReplacementCharacter;
    if (c < 0x80)
    {
        out += char(c);
    }
    else if (c < 0x800)
    {
        // U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    else
    {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::u32string decodeUtf8(std::string_view text)
{
    std::u32string out;
    // Each code point uses up at least one byte, so the string never has to grow.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        uint8_t byte = uint8_t(text[i]);
        if (byte < 0x80)
        {
            out += char32_t(byte);
            ++i;
            continue;
        }
        Lead lead;
        if (!readLead(byte, lead))
        {
            out += kReplacementCharacter;
            ++i;
            continue;
        }
        char32_t c = lead.bits;
        size_t next = i + 1;
        bool complete = true;
        for (int k = 1; k < lead.length; ++k, ++next)
        {
            uint8_t min = k == 1 ? lead.secondMin : 0x80;
            uint8_t max = k == 1 ? lead.secondMax : 0xBF;
            if (next >= text.size() || uint8_t(text[next]) < min || uint8_t(text[next]) > max)
            {
                complete = false;
                break;
            }
            // For E2 82 AC, c goes from 0x2 to 0x82 to 0x20AC.
            c = (c << 6) | (uint8_t(text[next]) & 0x3F);
        }
        // An incomplete sequence is replaced as a whole; the byte that broke it starts the next one.
        out += complete ? c : kReplacementCharacter;
        // On a break, next still points at the offending byte: E2 82 41 gives one replacement
        // character and then 'A'. It is at least i + 1, so the loop moves forward.
        i = next;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
        appendUtf8(out, c);
    return out;
}

}  // namespace engine
