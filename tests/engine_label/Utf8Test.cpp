/*
 * Checks UTF-8 decoding and encoding, including how many replacement characters ill-formed input
 * yields.
 */
#include <gtest/gtest.h>

#include "engine/label/Utf8.h"

namespace td::test
{
namespace
{

using engine::decodeUtf8;
using engine::encodeUtf8;
constexpr char32_t R = engine::kReplacementCharacter;

TEST(Utf8Test, DecodesEveryLengthAndReplacesEachIllFormedPart)
{
    // A sequence cut short gives one replacement for all its bytes, as in E2 82. Overlong forms,
    // surrogates and values above U+10FFFF give one per byte, because the second byte is already
    // not allowed after the first. The embedded zero needs an explicit length, or the string would
    // end there.
    struct Case
    {
        const char* name;
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"ascii", "ab", U"ab"},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"stray continuation", "a\x80z", {U'a', R, U'z'}},
        {"invalid lead", "\xFF\xFE", {R, R}},
        {"truncated at end", "a\xE2\x82", {U'a', R}},
        {"truncated before ascii", "\xE2\x82z", {R, U'z'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"embedded zero", std::string("a\0b", 3), {U'a', U'\0', U'b'}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeUtf8(c.bytes), c.expected);
    }
}

TEST(Utf8Test, EncodingRoundTripsAndReplacesNonScalars)
{
    std::u32string text = U"a\u00E9\u20AC\U0001F600";
    EXPECT_EQ(decodeUtf8(encodeUtf8(text)), text);
    // EF BF BD is U+FFFD in UTF-8, once for the surrogate and once for the value beyond the
    // Unicode range.
    EXPECT_EQ(encodeUtf8(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace td::test
