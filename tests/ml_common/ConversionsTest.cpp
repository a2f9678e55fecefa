/*
 * Pins the text forms of booleans, numbers, points, sizes, rectangles, colours and blend functions
 * with tables of text and expected value. The generic strTo<T> and toStr are held to the same
 * results as the named functions, so the two families have to agree. Cases measured from the
 * screen use the engine fixture, whose view gives the edges their coordinates. Malformed text is
 * expected to yield a default value, and where a message is expected too, a LogCapture created
 * before the call looks for the offending text in square brackets.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "ml/Conversions.h"
#include "tests/support/TestSupport.h"

using engine::BlendFunc;
using engine::Color3B;
using engine::Color4B;
using engine::Point;
using engine::Rect;
using engine::Size;

namespace
{

// Conversions that read points need the 1024 x 768 design view.
class ConversionsTest : public td::test::EngineTest
{
};

TEST(StrToBool, AcceptsExactlyTheFourTrueSpellings)
{
    // Matching is exact in case and spacing, so "YES" and " yes" are false, and so is "1". Text
    // that is not a true spelling counts as false.
    const std::pair<const char*, bool> cases[] = {
        {"yes", true}, {"Yes", true}, {"true", true}, {"True", true},  {"YES", false},
        {"1", false},  {"", false},   {"no", false},  {"TRUE", false}, {" yes", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(strToBool(text), expected) << text;
    EXPECT_EQ(boolToStr(true), "yes");
    EXPECT_EQ(boolToStr(false), "no");
    // The round trip holds because the written form "yes" is itself one of the true spellings.
    EXPECT_TRUE(strTo<bool>(toStr(true)));
}

TEST(StrToInt, ReadsTheLeadingDecimalNumber)
{
    // Reading skips leading blanks, takes a sign and stops at the first character that is no
    // decimal digit: "0x10" stops at the x and gives 0, "3.9" gives 3. Text without a leading
    // number gives 0.
    const std::pair<const char*, int> cases[] = {
        {"", 0},      {"abc", 0}, {"12abc", 12},
        {"  42", 42}, {"-7", -7}, {"+5", 5},
        {"0x10", 0},  {"3.9", 3}, {"2147483647", 2147483647},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(strToInt(text), expected) << text;
    EXPECT_EQ(intToStr(-12), "-12");
}

TEST(UnsignedConversions, ThirtyTwoBitsRoundTripThroughTheSignedForm)
{
    // A 32-bit unsigned value is written as the signed number with the same bits: 3000000000 -
    // 4294967296 = -1294967296.
    EXPECT_EQ(toStr(3000000000u), "-1294967296");
    EXPECT_EQ(strTo<unsigned int>("-1294967296"), 3000000000u);
    // The plain unsigned spelling is read as well, so the reader must not stop at the largest int,
    // 2147483647.
    EXPECT_EQ(strTo<unsigned int>("4294967295"), 4294967295u);
    EXPECT_EQ(strTo<unsigned int>(toStr(12345u)), 12345u);
}

TEST(UnsignedConversions, SixtyFourBitsKeepTheFullRange)
{
    // Unlike the 32-bit form, these values are written unsigned, so the top value keeps all its
    // digits instead of becoming -1.
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0"},
        {2147483647, "2147483647"},
        {4294967296ULL, "4294967296"},
        {1700000000123ULL, "1700000000123"},
        {18446744073709551615ULL, "18446744073709551615"},
    };
    for (const auto& [value, text] : cases)
    {
        EXPECT_EQ(toStr(value), text);
        EXPECT_EQ(strTo<uint64_t>(text), value) << text;
    }
    EXPECT_EQ(strTo<uint64_t>(""), 0u);
    EXPECT_EQ(strTo<uint64_t>("12abc"), 12u);
    // A minus sign wraps modulo 2^64, so -1 becomes the largest value.
    EXPECT_EQ(strTo<uint64_t>("-1"), 18446744073709551615ULL);
    // On some platforms uint64_t is unsigned long, a different type from unsigned long long, so
    // both need a working conversion.
    EXPECT_EQ(toStr(4294967296ULL), "4294967296");
    EXPECT_EQ(strTo<unsigned long long>("4294967296"), 4294967296ULL);
}

TEST(StrToFloat, ReadsLikeAStreamExtraction)
{
    // A number at the front is enough, as in "2.5abc". "inf" gives 0, although strtof would accept
    // it, and "1e40" is held at the largest finite float instead of becoming infinite.
    const std::pair<const char*, float> cases[] = {
        {"", 0.f},   {"1.5", 1.5f}, {"-2", -2.f}, {"3e2", 300.f}, {"2.5abc", 2.5f}, {"abc", 0.f},
        {" 7", 7.f}, {"+4", 4.f},   {".5", 0.5f}, {"inf", 0.f},   {"+-1", 0.f},     {"1e40", 3.40282347e38f},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_FLOAT_EQ(strToFloat(text), expected) << text;
}

TEST(StrToFloat, RangesDrawUniformlyBetweenTheirEnds)
{
    // A fixed seed makes the draws repeatable, so the spread check below cannot fail by chance on
    // some runs.
    engine::Random48::global().seed48(7);
    EXPECT_FLOAT_EQ(strToFloat("5..5"), 5.f);
    bool low = false;
    bool high = false;
    for (int i = 0; i < 200; ++i)
    {
        float v = strToFloat("10..20");
        EXPECT_GE(v, 10.f);
        EXPECT_LT(v, 20.f);
        // Bounds alone would also pass for a constant 15, so the draws must reach both the lowest
        // and the highest fifth of the interval.
        low |= v < 12.f;
        high |= v > 18.f;
    }
    EXPECT_TRUE(low && high);
    // Written backwards, the same interval.
    for (int i = 0; i < 50; ++i)
    {
        // The end written first is the one that may be drawn, so the strictness of the bounds
        // swaps: 20 is allowed here and 10 is not.
        float v = strToFloat("20..10");
        EXPECT_GT(v, 10.f);
        EXPECT_LE(v, 20.f);
    }
}

TEST(FloatToStr, TwoOrSixDecimals)
{
    // Two decimals lose precision: a third is written as 0.33 and does not read back as the same
    // float. The generic toStr uses this short form as well.
    EXPECT_EQ(floatToStr(1.f / 3), "0.33");
    EXPECT_EQ(floatToStr(-3.5f), "-3.50");
    EXPECT_EQ(floatToStr2(1.5f), "1.500000");
    EXPECT_EQ(toStr(2.f), "2.00");
}

TEST_F(ConversionsTest, StrToPointMeasuresFromTheNamedEdge)
{
    struct Case
    {
        const char* text;
        Point expected;
    };
    // A prefix names the edge or middle line an offset starts from: "righttop:-10x-20" is (1024 -
    // 10, 768 - 20), and "lefthalf:3x4" is (3, 384 + 4). "frame:" takes fractions of the view and
    // can follow an edge: "right:frame:-0.5x0" is 1024 - 512 = 512. Each "add:" part is a point of
    // its own that is summed in. Text without an x separator gives zero, while "12x" just leaves y
    // at 0.
    const Case cases[] = {
        {"", {0, 0}},
        {"12", {0, 0}},
        {"12x", {12, 0}},
        {"12x-3.5", {12, -3.5f}},
        {"frame:0.5x0.5", {512, 384}},
        {"right:-100x50", {924, 50}},
        {"top:0x-10", {0, 758}},
        {"righttop:-10x-20", {1014, 748}},
        {"halfbottom:5x6", {517, 6}},
        {"halftop:0x-40", {512, 728}},
        {"lefthalf:3x4", {3, 388}},
        {"righthalf:-3x4", {1021, 388}},
        {"halftop:0x-40add:10x0", {522, 728}},
        {"right:frame:-0.5x0", {512, 0}},
        {"10x10add:frame:1x0", {1034, 10}},
        {"1x1add:1x1add:1x1", {3, 3}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(strToPoint(c.text).equals(c.expected)) << c.text;
    EXPECT_EQ(pointToStr(Point(12, -3.5f)), "12.00x-3.50");
}

TEST_F(ConversionsTest, APointIsScreenRelativeWhenAnyPartIsMeasuredFromTheScreen)
{
    // In "10x10add:frame:1x0" the base is a plain point, but the added part uses the screen, which
    // is enough to make the whole text relative.
    for (const char* text :
         {"frame:0.5x0.5", "righttop:-10x-20", "halftop:0x-40add:10x0", "10x10add:frame:1x0"})
        EXPECT_TRUE(isScreenRelative(text)) << text;
    for (const char* text : {"", "12x-3.5", "1x1add:1x1add:1x1"})
        EXPECT_FALSE(isScreenRelative(text)) << text;
}

TEST_F(ConversionsTest, OffsetWithoutABasePointIsLoggedAndAddedToZero)
{
    // The text before "add:" is empty here. It counts as (0, 0), so the offset survives and the
    // log names the whole text.
    td::test::LogCapture log;
    EXPECT_TRUE(strToPoint("add:15x5").equals(Point(15, 5)));
    EXPECT_TRUE(log.contains("[add:15x5]"));
}

TEST(StrToPoint, WithoutAViewTheScreenIsEmpty)
{
    // Dropping the director leaves no view, whatever ran before. The right and top edges then lie
    // at 0, so the offset remains as written, and a fraction of an empty frame is 0.
    engine::Director::resetInstance();
    EXPECT_TRUE(strToPoint("righttop:-10x-20").equals(Point(-10, -20)));
    EXPECT_TRUE(strToPoint("frame:0.5x0.5").equals(Point(0, 0)));
}

TEST_F(ConversionsTest, SizesAndRectangles)
{
    EXPECT_TRUE(strToSize("frame:0.5x1").equals(Size(512, 768)));
    EXPECT_TRUE(strToSize("frame:1x1").equals(Size(1024, 768)));
    EXPECT_EQ(sizeToStr(Size(3, 4)), "3.00x4.00");

    struct Case
    {
        const char* text;
        Rect expected;
    };
    // The origin comes before the first comma and the size after it. Either may be left out and
    // becomes zero, and a third part is ignored. In the last row y is 768 - 100 = 668 and the
    // height is half of 768.
    const Case cases[] = {
        {"10x20", {10, 20, 0, 0}},
        {"10x20,30x40", {10, 20, 30, 40}},
        {"10x20,30x40,99x99", {10, 20, 30, 40}},
        {",30x40", {0, 0, 30, 40}},
        {"", {0, 0, 0, 0}},
        {"top:0x-100,frame:1x0.5", {0, 668, 1024, 384}},
    };
    for (const Case& c : cases)
    {
        Rect r = strToRect(c.text);
        EXPECT_TRUE(r.origin.equals(c.expected.origin) && r.size.equals(c.expected.size)) << c.text;
    }
    EXPECT_EQ(rectToStr(Rect(1, 2, 3, 4)), "1.00x2.00,3.00x4.00");
    // The round trip is exact because these values need no more than the two decimals written.
    EXPECT_EQ(strToRect(rectToStr(Rect(1, 2, 3, 4))), Rect(1, 2, 3, 4));
}

TEST(StrToColor, HexadecimalPairs)
{
    // Empty text stands for white. Otherwise each pair of digits, in either case, is one channel:
    // "80" is 8 * 16 = 128.
    EXPECT_EQ(strToColor3B(""), Color3B(255, 255, 255));
    EXPECT_EQ(strToColor3B("ff8000"), Color3B(255, 128, 0));
    EXPECT_EQ(strToColor3B("0A0b0C"), Color3B(10, 11, 12));
    EXPECT_EQ(strToColor4B(""), Color4B(255, 255, 255, 255));
    EXPECT_EQ(strToColor4B("01020380"), Color4B(1, 2, 3, 128));
    EXPECT_EQ(strTo<Color4B>("FFFFFF00"), Color4B(255, 255, 255, 0));
}

TEST(StrToColor, MalformedTextIsWhiteAndNamedInTheLog)
{
    td::test::LogCapture log;
    // Exactly six hexadecimal digits are required: the rows are too short, too long, not
    // hexadecimal and broken by a space.
    const char* bad3[] = {"fff", "ff800000", "gg8000", "ff 800"};
    for (const char* text : bad3)
    {
        EXPECT_EQ(strToColor3B(text), Color3B::WHITE) << text;
        EXPECT_TRUE(log.contains(std::string("[") + text + "]")) << text;
    }
    // The form with alpha needs eight digits, so a valid six-digit colour is malformed here and
    // alpha is not filled in. The fallback is opaque white.
    const char* bad4[] = {"ff8000", "ff80000x", "ff8000ff0"};
    for (const char* text : bad4)
    {
        EXPECT_EQ(strToColor4B(text), Color4B(255, 255, 255, 255)) << text;
        EXPECT_TRUE(log.contains(std::string("[") + text + "]")) << text;
    }
}

TEST(StrToBlendFunc, NamesMapToFactorPairs)
{
    struct Case
    {
        const char* name;
        BlendFunc blend;
    };
    // Each pair is the source factor, then the destination factor. The table is read in both
    // directions, so two names must not share a pair.
    const Case cases[] = {
        {"additive", {engine::blend::SRC_ALPHA, engine::blend::ONE}},
        {"disable", {engine::blend::ONE, engine::blend::ZERO}},
        {"alphapremultiplied", {engine::blend::ONE, engine::blend::ONE_MINUS_SRC_ALPHA}},
        {"alphanonpremultiplied", {engine::blend::SRC_ALPHA, engine::blend::ONE_MINUS_SRC_ALPHA}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(strToBlendFunc(c.name), c.blend) << c.name;
        EXPECT_EQ(blendFuncToStr(c.blend), c.name);
    }
    // A pair without a name is written as empty text, so the factors cannot be recovered from it.
    EXPECT_EQ(blendFuncToStr({engine::blend::DST_COLOR, engine::blend::ZERO}), "");
}

TEST(StrToBlendFunc, UnknownNameWarnsAndDisables)
{
    td::test::LogCapture log;
    // Names are case sensitive, so the capital A is enough to make this one unknown.
    EXPECT_EQ(strToBlendFunc("Additive"), BlendFunc::DISABLE);
    EXPECT_TRUE(log.contains("Warning: strToBlendFunc not know blending by string [Additive]"));
}

}  // namespace
