/*
 * Follows one small bitmap font from its text description to the glyph quads of a label. The
 * parser is checked first on strings in memory, both well-formed and broken, and then labels load
 * the same text from the scratch folder through the font and texture caches. The expected
 * rectangles are worked out by hand from the numbers in the shared font text, so an edit there has
 * to be carried into the expectations of several tests. Log captures check that bad input is
 * reported, and that a failure met twice is reported once.
 */
#include <gtest/gtest.h>

#include "engine/label/BitmapFont.h"
#include "engine/label/BitmapFontParser.h"
#include "engine/label/FontCache.h"
#include "engine/label/Label.h"
#include "engine/texture/TextureCache.h"
#include "tests/engine_label/UiTest.h"

using namespace engine;

namespace td::test
{
namespace
{

// 'A' and 'B' with a kerning pair, a space and '?', on one 64 x 64 page.
const char* const kTinyFont = R"(info face="Tiny Test" size=16 bold=0 padding=0,0,0,0
common lineHeight=16 base=13 scaleW=64 scaleH=64 pages=1 packed=0
page id=0 file="tiny.png"
chars count=4
char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15
char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=11 page=0 chnl=15
char id=66 x=10 y=0 width=9 height=12 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15
char id=63 x=20 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15
kerning first=65 second=66 amount=-2
)";

class BitmapFontTest : public UiTest
{
protected:
    void SetUp() override
    {
        // Has to run before a label is made: it empties the font and texture caches, so the files
        // written below are loaded afresh instead of coming from an earlier test.
        UiTest::SetUp();
        // The font text names the page as plain "tiny.png", while the file is placed beside the
        // .fnt in fonts/. Labels find it only if page names are resolved against the folder of the
        // font file.
        writePng("fonts/tiny.png", 64, 64);
        writeText("fonts/tiny.fnt", kTinyFont);
    }
};

TEST_F(BitmapFontTest, ParserReadsMetricsPagesGlyphsAndKerning)
{
    BitmapFontData data;
    ASSERT_TRUE(BitmapFontParser::parse(kTinyFont, "tiny.fnt", data));
    EXPECT_EQ(data.face, "Tiny Test");
    EXPECT_EQ(data.size, 16.f);
    EXPECT_EQ(data.lineHeight, 16.f);
    EXPECT_EQ(data.base, 13.f);
    EXPECT_EQ(data.scaleW, 64);
    EXPECT_EQ(data.pages.at(0), "tiny.png");
    // The space counts as a glyph although its rectangle is 0 x 0, because its advance of 5 is
    // still needed for layout.
    ASSERT_EQ(data.glyphs.size(), 4u);
    const FontGlyph& b = data.glyphs.at(U'B');
    EXPECT_EQ(b.textureRect, Rect(10, 0, 9, 12));
    EXPECT_EQ(b.offsetY, 2.f);
    EXPECT_EQ(b.advance, 10.f);
    // The key is built from the pair in reading order, first=65 and then second=66.
    EXPECT_EQ(data.kerning.at(BitmapFontData::kerningKey(U'A', U'B')), -2.f);
}

TEST_F(BitmapFontTest, ParserSkipsBrokenLinesWithTheirNumber)
{
    std::string text = std::string(kTinyFont) +
                       "char id=67 x=a y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4 page=0\n"    // 10
                       "char id=68 x=60 y=0 width=10 height=4 xoffset=0 yoffset=0 xadvance=4 page=0\n"  // 11
                       "char id=69 x=0 y=0 width=-1 height=4 xoffset=0 yoffset=0 xadvance=4 page=0\n"   // 12
                       "char id=70 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4 page=3\n"    // 13
                       "kerning first=65 amount=1\n"                                                    // 14
                       "page file=\"other.png\"\n";                                                     // 15
    LogCapture log;
    BitmapFontData data;
    // Broken lines are dropped one by one and parsing still succeeds, so the four good glyphs and
    // the single page remain. The name passed beside the text turns up as the prefix of the log
    // messages.
    ASSERT_TRUE(BitmapFontParser::parse(text, "broken.fnt", data));
    EXPECT_EQ(data.glyphs.size(), 4u);
    EXPECT_EQ(data.pages.size(), 1u);
    for (const char* line : {"line 10", "line 11", "line 12", "line 14", "line 15"})
        EXPECT_TRUE(log.contains(std::string("[broken.fnt] ") + line)) << line;
    // The message for an undeclared page is looked up by character and page, not by line number.
    EXPECT_TRUE(log.contains("char 70 is on page 3"));
}

TEST_F(BitmapFontTest, ParserRefusesWhatIsNoUsableFont)
{
    // A line height of 0 is refused with the same message as a missing "common" line, so both
    // cases expect that text.
    struct Case
    {
        const char* name;
        std::string text;
        const char* logged;
    } cases[] = {
        {"binary", "BMF\x03\x01", "not in the text format"},
        {"xml", "<?xml version=\"1.0\"?><font/>", "not in the text format"},
        {"no common", "info size=16\npage id=0 file=\"a.png\"\n", "no \"common\" line"},
        {"zero line height", "common lineHeight=0 base=1\npage id=0 file=\"a.png\"\n", "no \"common\" line"},
        {"no page", "common lineHeight=16 base=13\n", "names no page"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case keeps a message of an earlier case from satisfying this
        // one; "binary" and "xml" expect the same words.
        LogCapture log;
        BitmapFontData data;
        EXPECT_FALSE(BitmapFontParser::parse(c.text, "bad.fnt", data));
        EXPECT_TRUE(log.contains(c.logged));
    }
}

TEST_F(BitmapFontTest, LabelPlacesGlyphsFromTheFontMetrics)
{
    Label* label = Label::createWithBMFont("fonts/tiny.fnt", "AB");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getFontKind(), Label::FontKind::BITMAP);
    EXPECT_EQ(label->getBMFontFilePath(), "fonts/tiny.fnt");
    // A at pen 0, B at 11 - 2 (kerning); both tops 2 below the line top.
    EXPECT_EQ(label->getContentSize(), Size(19, 16));
    ASSERT_EQ(label->getGlyphs().size(), 2u);
    const Label::Glyph& a = label->getGlyphs()[0];
    const Label::Glyph& b = label->getGlyphs()[1];
    // Positions have y upwards from the bottom of the label: 16 - offset 2 - height 12 = 2. The x
    // of 1 is A's own xoffset.
    EXPECT_EQ(a.rect, Rect(1, 2, 10, 12));
    EXPECT_EQ(b.rect, Rect(9, 2, 9, 12));
    EXPECT_EQ(a.texture, TextureCache::getInstance()->getTextureForKey("fonts/tiny.png"));
    EXPECT_EQ(b.textureRect, Rect(10, 0, 9, 12));
    // Texture coordinates run downwards from the top of the page, so the top left corner of the
    // quad has the smaller v: B spans u 10/64 to 19/64 and v 0 to 12/64.
    EXPECT_TRUE(b.quad.tl.texCoord.equals(Vec2(10.f / 64, 0.f)));
    EXPECT_TRUE(b.quad.br.texCoord.equals(Vec2(19.f / 64, 12.f / 64)));
    EXPECT_TRUE(b.quad.bl.position.equals(Vec2(9, 2)));
    EXPECT_EQ(label->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
}

TEST_F(BitmapFontTest, FontSizeScalesAndImageOffsetMovesTextureRects)
{
    Label* label = Label::createWithBMFont("fonts/tiny.fnt", "AB", TextHAlignment::LEFT, 0, Vec2(4, 8));
    ASSERT_NE(label, nullptr);
    // The image offset is added to the glyph's place on the page, moving A from (0, 0) to (4, 8),
    // with its size unchanged.
    EXPECT_EQ(label->getGlyphs()[0].textureRect, Rect(4, 8, 10, 12));
    // 32 is twice the size=16 of the font, so every measure doubles: the width goes from 19 to 38
    // and B's rectangle from (9, 2, 9, 12) to (18, 4, 18, 24).
    ASSERT_TRUE(label->setBMFontFilePath("fonts/tiny.fnt", Vec2(), 32));
    EXPECT_EQ(label->getContentSize(), Size(38, 32));
    EXPECT_EQ(label->getGlyphs()[1].rect, Rect(18, 4, 18, 24));
    EXPECT_EQ(label->getLineHeight(), 32.f);
    // The count stays at one although the file was asked for with two image offsets and two sizes.
    EXPECT_EQ(FontCache::getInstance()->getBitmapFontCount(), 1u);
}

TEST_F(BitmapFontTest, MissingGlyphsShowAsQuestionMarkOrAreSkippedLoggedOncePerFont)
{
    std::string noQuestionMark = kTinyFont;
    // A replace of length 0 inserts the "#", so the line no longer starts with "char" and '?' is
    // missing from this font.
    noQuestionMark.replace(noQuestionMark.find("char id=63"), 0, "#");
    writeText("fonts/bare.fnt", noQuestionMark);
    LogCapture log;
    Label* withMark = Label::createWithBMFont("fonts/tiny.fnt", "AZ");
    ASSERT_NE(withMark, nullptr);
    ASSERT_EQ(withMark->getGlyphs().size(), 2u);
    EXPECT_EQ(withMark->getGlyphs()[1].codePoint, U'?');
    EXPECT_EQ(withMark->getGlyphs()[1].letter, 1u);
    // Uses the missing letter again, to show that the log count below does not grow with repeated
    // use.
    withMark->setString("ZZ");

    Label* bare = Label::createWithBMFont("fonts/bare.fnt", "AZB");
    ASSERT_NE(bare, nullptr);
    // Without a '?' to fall back on, Z yields no glyph at all. B still reports letter 2, so letter
    // indices can have gaps and must not be taken for glyph indices.
    ASSERT_EQ(bare->getGlyphs().size(), 2u);
    EXPECT_EQ(bare->getGlyphs()[1].letter, 2u);
    EXPECT_EQ(log.count("has no glyph"), 2u);
    EXPECT_EQ(log.count("tiny.fnt] has no glyph for U+005A"), 1u);
    EXPECT_EQ(log.count("bare.fnt] has no glyph for U+005A"), 1u);
}

TEST_F(BitmapFontTest, MissingOrBrokenFontsAreLoggedOnceAndKeepTheCurrentFont)
{
    // This text parses, having both a common and a page line; it fails later, when the page image
    // is loaded.
    writeText("fonts/nopage.fnt", "common lineHeight=16 base=13\npage id=0 file=\"gone.png\"\n");
    LogCapture log;
    EXPECT_EQ(Label::createWithBMFont("fonts/missing.fnt", "A"), nullptr);
    EXPECT_EQ(Label::createWithBMFont("fonts/missing.fnt", "A"), nullptr);
    // The second attempt is refused as well, but without a second message.
    EXPECT_EQ(log.count("bitmap font [fonts/missing.fnt] not found"), 1u);
    EXPECT_EQ(Label::createWithBMFont("fonts/nopage.fnt", "A"), nullptr);
    EXPECT_EQ(Label::createWithBMFont("fonts/nopage.fnt", "A"), nullptr);
    EXPECT_EQ(log.count("image [gone.png] cannot be loaded"), 1u);

    Label* label = Label::createWithBMFont("fonts/tiny.fnt", "AB");
    Font* font = label->getFont();
    // A refused font must leave the label as it was: same font object, same path and same layout.
    EXPECT_FALSE(label->setBMFontFilePath("fonts/missing.fnt"));
    EXPECT_EQ(label->getFont(), font);
    EXPECT_EQ(label->getBMFontFilePath(), "fonts/tiny.fnt");
    EXPECT_EQ(label->getContentSize(), Size(19, 16));
}

TEST_F(BitmapFontTest, OutlineOfABitmapFontIsKeptButHasNoHalo)
{
    Label* label = Label::createWithBMFont("fonts/tiny.fnt", "AB");
    label->enableOutline(Color4B(255, 0, 0, 255), 2);
    EXPECT_TRUE(label->getEffects().outline);
    // The effect is stored, but a bitmap font supplies no halo glyphs, unlike a TrueType font with
    // the same outline.
    EXPECT_TRUE(label->getHaloGlyphs().empty());
    EXPECT_EQ(label->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace
}  // namespace td::test
