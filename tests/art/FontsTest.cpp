// The committed bitmap fonts: each reads with the engine's font reader, its page exists at the size it
// declares, and it has the glyphs of the English and Russian texts.
#include <gtest/gtest.h>

#include <string>

#include "engine/files/FileUtils.h"
#include "engine/label/BitmapFontParser.h"
#include "tests/art/ArtFiles.h"
#include "tests/support/TestSupport.h"

namespace td::test
{
namespace
{

// Every TEST_P below runs once for each font file named in the instantiation, with the font parsed
// anew. A failed ASSERT in SetUp() keeps the test body from running on a half-read font.
class FontsTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        path = resourcePath(GetParam());
        std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
        ASSERT_FALSE(text.empty()) << path;
        LogCapture log;
        ASSERT_TRUE(engine::BitmapFontParser::parse(text, path, font));
        // A font that parses but logs a complaint fails too. The message after << is evaluated
        // only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }

    std::string path;
    engine::BitmapFontData font;
};

TEST_P(FontsTest, OnePageThatExistsAtTheDeclaredSize)
{
    ASSERT_EQ(font.pages.size(), 1u);
    // Together with the size of one this makes page 0 the only page, so font.pages[0] below finds
    // an entry and does not insert one.
    ASSERT_EQ(font.pages.count(0), 1u);
    // The font names its page relative to its own folder.
    auto size = imageSize(folderOf(path) + font.pages[0]);
    ASSERT_TRUE(size) << font.pages[0];
    EXPECT_EQ(*size, engine::Size(float(font.scaleW), float(font.scaleH)));
    EXPECT_GT(font.lineHeight, 0.f);
    EXPECT_GT(font.base, 0.f);
    EXPECT_LE(font.base, font.lineHeight);
}

TEST_P(FontsTest, HasAsciiLatin1LettersAndCyrillic)
{
    auto expectRange = [&](char32_t first, char32_t last)
    {
        for (char32_t c = first; c <= last; ++c)
            EXPECT_EQ(font.glyphs.count(c), 1u) << "U+" << std::hex << uint32_t(c);
    };
    expectRange(32, 126);
    expectRange(0xc0, 0xff);
    // This range runs from А to я but leaves out Ё (U+0401) and ё (U+0451), which are therefore
    // checked on their own.
    expectRange(0x410, 0x44f);
    expectRange(0x401, 0x401);
    expectRange(0x451, 0x451);
}

TEST_P(FontsTest, GlyphsLieOnThePageAndAdvance)
{
    engine::Rect page(0, 0, float(font.scaleW), float(font.scaleH));
    for (const auto& [code, glyph] : font.glyphs)
    {
        SCOPED_TRACE(uint32_t(code));
        EXPECT_GT(glyph.advance, 0.f);
        // A glyph without pixels, such as the space, needs no place on the page, but it must still
        // advance.
        if (glyph.textureRect.isEmpty())
            continue;
        EXPECT_TRUE(page.containsPoint(glyph.textureRect.origin));
        // The far corner is tested too, since a glyph that starts on the page could run over its
        // edge.
        EXPECT_TRUE(
            page.containsPoint(engine::Vec2(glyph.textureRect.getMaxX(), glyph.textureRect.getMaxY())));
    }
    // The space must be blank and a letter must not be; otherwise a font with nothing but empty
    // glyphs would pass through the `continue` above.
    EXPECT_TRUE(font.glyphs.at(U' ').textureRect.isEmpty());
    EXPECT_FALSE(font.glyphs.at(U'Ж').textureRect.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Committed, FontsTest,
                         ::testing::Values("fonts/whitefont1.fnt", "fonts/gamefont_stroke.fnt",
                                           "fonts/helvetica.fnt", "fonts/helveticastoke.fnt",
                                           "fonts/whitefont1@2x.fnt", "fonts/gamefont_stroke@2x.fnt",
                                           "fonts/helvetica@2x.fnt", "fonts/helveticastoke@2x.fnt"));

// Each font at twice the pixels: the same glyphs on a line about twice as high.
TEST(DoubleFontsTest, MatchTheirOneTimesFont)
{
    for (const char* name : {"fonts/whitefont1", "fonts/gamefont_stroke", "fonts/helvetica", "fonts/helveticastoke"})
    {
        SCOPED_TRACE(name);
        engine::BitmapFontData fonts[2];
        for (int i = 0; i < 2; ++i)
        {
            // The first round reads the plain font, the second its "@2x" partner.
            std::string path = resourcePath(std::string(name) + (i ? "@2x.fnt" : ".fnt"));
            ASSERT_TRUE(engine::BitmapFontParser::parse(engine::FileUtils::getInstance()->getStringFromFile(path),
                                                        path, fonts[i]));
        }
        EXPECT_EQ(fonts[1].glyphs.size(), fonts[0].glyphs.size());
        // The tolerance leaves room for rounding: a line height of 30 accepts 58 to 62 in the
        // double font.
        EXPECT_NEAR(fonts[1].lineHeight, fonts[0].lineHeight * 2, 2.f);
        EXPECT_NEAR(fonts[1].glyphs.at(U'W').advance, fonts[0].glyphs.at(U'W').advance * 2, 2.f);
    }
}

}  // namespace
}  // namespace td::test
