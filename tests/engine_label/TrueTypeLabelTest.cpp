/*
 * Checks the layout, rasterising and effects of labels drawn from a real TrueType file. A label
 * asks the font cache for a font by file and size, places glyphs line by line from its metrics,
 * and points each one into an atlas texture shared by labels of the same font. Expected widths are
 * measured with helper labels or taken from the font, not written as constants, so the tests state
 * relations between sizes rather than exact pixels. Later tests cover bad UTF-8, missing glyphs
 * and files, halos and draw colours.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/label/FontCache.h"
#include "engine/label/Label.h"
#include "engine/label/TrueTypeFont.h"
#include "engine/node/NodeVisitor.h"
#include "engine/texture/Texture2D.h"
#include "tests/engine_label/UiTest.h"

using namespace engine;

namespace td::test
{
namespace
{

class TrueTypeLabelTest : public UiTest
{
protected:
    // Font and size are fixed at 24 so that labels made here can be compared with each other. A
    // maximum line width of 0 turns wrapping off.
    Label* make(const std::string& text, float maxLineWidth = 0.f,
                TextHAlignment alignment = TextHAlignment::LEFT)
    {
        Label* label = Label::createWithTTF(TTFConfig(kDejaVuSans, 24), text, alignment, maxLineWidth);
        EXPECT_NE(label, nullptr);
        return label;
    }
    // Measures text on a single line with a throwaway label. The wrapping tests derive their
    // limits from it.
    float widthOf(const std::string& text) { return make(text)->getContentSize().width; }
    // The glyph codes of one laid-out line.
    std::u32string lineText(const Label* label, size_t line)
    {
        // Spaces produce no glyphs, so the result holds the visible characters only: "hello world"
        // comes back as "helloworld".
        std::u32string text;
        const Label::Line& l = label->getLines().at(line);
        for (size_t i = l.firstGlyph; i < l.firstGlyph + l.glyphCount; ++i)
            text += label->getGlyphs()[i].codePoint;
        return text;
    }
};

TEST_F(TrueTypeLabelTest, ContentSizeComesFromTheFontMetrics)
{
    Label* label = make("ab");
    auto* font = dynamic_cast<TrueTypeFont*>(label->getFont());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(label->getFontKind(), Label::FontKind::TRUE_TYPE);
    // The width is the sum of the advances plus the kerning between the pair, not the extent of
    // the ink.
    float expected =
        font->getGlyph(U'a')->advance + font->getKerning(U'a', U'b') + font->getGlyph(U'b')->advance;
    EXPECT_NEAR(label->getContentSize().width, expected, 1e-3);
    EXPECT_EQ(label->getContentSize().height, font->getLineHeight());
    // A 24-pixel em: the line is somewhat taller than the em, the baseline inside it.
    EXPECT_GT(font->getLineHeight(), 24.f);
    EXPECT_LT(font->getLineHeight(), 36.f);
    EXPECT_LT(font->getBaseline(), font->getLineHeight());
    EXPECT_LT(widthOf("a"), widthOf("ab"));
    EXPECT_LT(widthOf("ab"), widthOf("abc"));
    EXPECT_LT(widthOf("ab"), widthOf("a b"));
    // An empty string has no size at all, not even the height of one line.
    EXPECT_EQ(make("")->getContentSize(), Size());
}

TEST_F(TrueTypeLabelTest, GlyphsSitOnTheBaselineInWhiteAtlasPixels)
{
    Label* label = make("xH");
    ASSERT_EQ(label->getGlyphs().size(), 2u);
    const Label::Glyph& x = label->getGlyphs()[0];
    const Label::Glyph& h = label->getGlyphs()[1];
    // The baseline is measured down from the top of the line while label y runs up from the
    // bottom, hence the subtraction.
    float baselineY = label->getContentSize().height - label->getFont()->getBaseline();
    // One pixel of tolerance allows for a glyph image whose edge does not meet the baseline
    // exactly.
    EXPECT_NEAR(x.rect.getMinY(), baselineY, 1.f);
    EXPECT_NEAR(h.rect.getMinY(), baselineY, 1.f);
    EXPECT_GT(h.rect.size.height, x.rect.size.height);
    // Both glyphs lie in one texture, so reading a single atlas below is enough.
    EXPECT_EQ(x.texture, h.texture);
    Texture2D* atlas = x.texture;
    ASSERT_NE(atlas, nullptr);
    EXPECT_FALSE(atlas->hasPremultipliedAlpha());
    EXPECT_GT(atlas->getContentVersion(), 0u);
    const std::vector<uint8_t>* pixels = atlas->getPixels();
    ASSERT_NE(pixels, nullptr);
    int opaque = 0;
    for (int y = int(h.textureRect.getMinY()); y < int(h.textureRect.getMaxY()); ++y)
        for (int px = int(h.textureRect.getMinX()); px < int(h.textureRect.getMaxX()); ++px)
        {
            // The pixels are four bytes each, in rows as wide as the atlas: the pixel at (x, y)
            // starts at (y * width + x) * 4.
            const uint8_t* p = &(*pixels)[(size_t(y) * size_t(atlas->getPixelsWide()) + size_t(px)) * 4];
            // The bitwise AND is 255 only if all three colour bytes are 255. The glyph's shape is
            // therefore held in alpha alone, and the colour can come from the label.
            EXPECT_EQ(p[0] & p[1] & p[2], 255);
            opaque += p[3] == 255;
        }
    // Guards against an empty glyph image, which would pass the colour check above.
    EXPECT_GT(opaque, 0);
    // The colour stays white where alpha is low, so the atlas has to be blended as
    // non-premultiplied.
    EXPECT_EQ(label->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

TEST_F(TrueTypeLabelTest, WrapsAtSpacesWithinTheMaximumLineWidth)
{
    float two = widthOf("hello world");
    // One pixel more than "hello world" needs: the first two words fit, and the third has to wrap.
    Label* label = make("hello world again", two + 1);
    ASSERT_EQ(label->getStringNumLines(), 2u);
    EXPECT_EQ(lineText(label, 0), U"helloworld");
    EXPECT_EQ(lineText(label, 1), U"again");
    // The content is as wide as its widest line, not as wide as the limit.
    EXPECT_NEAR(label->getContentSize().width, two, 1e-3);
    EXPECT_EQ(label->getContentSize().height, 2 * label->getLineHeight());

    // The limit now holds any one of the words but no two of them, which gives three lines.
    label->setMaxLineWidth(std::max({widthOf("hello"), widthOf("world"), widthOf("again")}) + 1);
    ASSERT_EQ(label->getStringNumLines(), 3u);
    for (const Label::Line& line : label->getLines())
        EXPECT_LE(line.width, label->getMaxLineWidth());
    EXPECT_EQ(lineText(label, 1), U"world");
    // The space that ends a wrapped line does not count.
    EXPECT_NEAR(label->getLines()[0].width, widthOf("hello"), 1e-3);

    label->setMaxLineWidth(0);
    EXPECT_EQ(label->getStringNumLines(), 1u);
}

TEST_F(TrueTypeLabelTest, AWordLongerThanTheLineBreaksBetweenGlyphs)
{
    // Half a pixel of slack lets "abcd" fit in spite of rounding, without making room for another
    // letter.
    float limit = widthOf("abcd") + 0.5f;
    Label* label = make("ab abcdefghijkl", limit);
    // Two letters and twelve letters make 14 glyphs; the space adds none.
    EXPECT_EQ(label->getGlyphs().size(), 14u);
    // A lower bound, because the narrow letters near the end may fit more than four to a line. The
    // long word starts on a line of its own before it is broken.
    ASSERT_GE(label->getStringNumLines(), 4u);
    EXPECT_EQ(lineText(label, 0), U"ab");
    EXPECT_EQ(lineText(label, 1), U"abcd");
    for (const Label::Line& line : label->getLines())
        EXPECT_LE(line.width, limit);
    // Narrower than any glyph: still one glyph per line.
    label->setMaxLineWidth(1);
    // Every line takes at least one glyph even when that glyph is too wide; otherwise the layout
    // could not advance. The limit may be exceeded in this case.
    EXPECT_EQ(label->getStringNumLines(), 14u);
}

TEST_F(TrueTypeLabelTest, NewlinesStartLinesAndLineHeightSpacesThem)
{
    Label* label = make("a\n\nb\n");
    // The lines are "a", an empty one, "b", and another empty one after the final newline.
    ASSERT_EQ(label->getStringNumLines(), 4u);
    float lineHeight = label->getLineHeight();
    EXPECT_EQ(label->getContentSize().height, 4 * lineHeight);
    // Line tops are measured from the bottom of the label, so the third line starts two line
    // heights below the full height.
    EXPECT_EQ(label->getLines()[2].top, label->getContentSize().height - 2 * lineHeight);
    // Glyph 1 is 'b'. Its line index is 2 because empty lines count.
    EXPECT_EQ(label->getGlyphs()[1].line, 2);
    label->setLineHeight(50);
    EXPECT_EQ(label->getContentSize().height, 200.f);
    // Four lines of 50 make 200, and the second starts at 200 - 50 = 150.
    EXPECT_EQ(label->getLines()[1].top, 150.f);
    // Zero means the font's own line height, not lines without height.
    label->setLineHeight(0);
    EXPECT_EQ(label->getLineHeight(), lineHeight);
}

TEST_F(TrueTypeLabelTest, HorizontalAlignmentOffsetsEachLine)
{
    struct Case
    {
        TextHAlignment alignment;
        float factor;
    } cases[] = {{TextHAlignment::LEFT, 0.f}, {TextHAlignment::CENTER, 0.5f}, {TextHAlignment::RIGHT, 1.f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.alignment));
        Label* label = make("a wide line\nab", 0, c.alignment);
        float width = label->getContentSize().width;
        ASSERT_EQ(label->getStringNumLines(), 2u);
        for (const Label::Line& line : label->getLines())
            EXPECT_NEAR(line.x, (width - line.width) * c.factor, 1e-3);
        const Label::Glyph& a = label->getGlyphs()[label->getLines()[1].firstGlyph];
        // The gap between the pen and the ink of 'a', read from a left-aligned label whose line
        // starts at 0. Without it the glyph's edge could not be compared with the start of its
        // line.
        float bearing = make("ab")->getGlyphs()[0].rect.getMinX();
        EXPECT_NEAR(a.rect.getMinX(), label->getLines()[1].x + bearing, 1e-3);
    }
}

TEST_F(TrueTypeLabelTest, DimensionsFixTheBoxAndVerticalAlignmentPlacesTheText)
{
    struct Case
    {
        TextVAlignment alignment;
        float factor;
    } cases[] = {{TextVAlignment::TOP, 0.f}, {TextVAlignment::CENTER, 0.5f}, {TextVAlignment::BOTTOM, 1.f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.alignment));
        Label* label = make("ab");
        label->setDimensions(400, 200);
        label->setAlignment(TextHAlignment::RIGHT, c.alignment);
        EXPECT_EQ(label->getContentSize(), Size(400, 200));
        float lineHeight = label->getLineHeight();
        EXPECT_NEAR(label->getLines()[0].top, 200 - (200 - lineHeight) * c.factor, 1e-3);
        // The text is aligned to the right edge of the 400 wide box, not to its own width.
        EXPECT_NEAR(label->getLines()[0].x + label->getLines()[0].width, 400, 1e-3);
    }
    // The box's width wraps when no maximum line width is set.
    Label* label = make("hello world");
    // Wide enough for either word but not for both.
    label->setDimensions(std::max(widthOf("hello"), widthOf("world")) + 1, 0);
    EXPECT_EQ(label->getStringNumLines(), 2u);
}

TEST_F(TrueTypeLabelTest, MultiByteAndInvalidUtf8)
{
    LogCapture log;
    Label* label = make("h\xC3\xA9llo \xE2\x82\xAC");
    // The length counts code points, not bytes: these ten bytes hold seven characters.
    EXPECT_EQ(label->getStringLength(), 7u);
    EXPECT_EQ(label->getString(), "h\xC3\xA9llo \xE2\x82\xAC");
    ASSERT_EQ(label->getGlyphs().size(), 6u);
    EXPECT_EQ(label->getGlyphs()[1].codePoint, U'\u00E9');
    EXPECT_EQ(label->getGlyphs()[5].codePoint, U'\u20AC');
    // The euro sign is glyph 5 but letter 6, since the space before it has a letter index and no
    // glyph.
    EXPECT_EQ(label->getGlyphs()[5].letter, 6u);

    // The literal is split because a hex escape takes in as many hex digits as follow it, and 'b'
    // is one.
    label->setString(
        "a\xFF\xC3"
        "b");
    // 0xFF cannot occur in UTF-8, and 0xC3 needs a continuation byte that 'b' is not. Each becomes
    // one U+FFFD, and 'b' is kept.
    EXPECT_EQ(label->getUtf32String(), (std::u32string{U'a', 0xFFFD, 0xFFFD, U'b'}));
    ASSERT_EQ(label->getGlyphs().size(), 4u);
    EXPECT_EQ(label->getGlyphs()[1].codePoint, char32_t(0xFFFD));
    // The font has a glyph for U+FFFD, so no question mark is needed here.
    EXPECT_FALSE(log.contains("has no glyph"));
}

TEST_F(TrueTypeLabelTest, GlyphsTheFontLacksAreDrawnAsQuestionMarkAndLoggedOnce)
{
    LogCapture log;
    Label* label = make("a\u4E00b\u4E01");
    ASSERT_EQ(label->getGlyphs().size(), 4u);
    EXPECT_EQ(label->getGlyphs()[1].codePoint, U'?');
    make("\u4E02");
    // Three different characters are missing across two labels, yet one message appears, naming
    // the first. The limit is per font, not per character.
    EXPECT_EQ(log.count("has no glyph"), 1u);
    EXPECT_TRUE(log.contains(std::string("font [") + kDejaVuSans + "] has no glyph for U+4E00"));
}

TEST_F(TrueTypeLabelTest, MissingFontFilesAreLoggedOnceAndRefused)
{
    LogCapture log;
    // This file exists, so it gets past the lookup and fails only when it is read as a font.
    writeText("fonts/fake.ttf", "not a font at all");
    EXPECT_EQ(Label::createWithTTF(TTFConfig("fonts/none.ttf", 20), "a"), nullptr);
    EXPECT_EQ(Label::createWithTTF(TTFConfig("fonts/none.ttf", 20), "a"), nullptr);
    EXPECT_EQ(log.count("TrueType font [fonts/none.ttf] not found"), 1u);
    EXPECT_EQ(Label::createWithTTF(TTFConfig("fonts/fake.ttf", 20), "a"), nullptr);
    // Another size of the same bad file adds no message, so the failure is remembered for the file
    // and not for the pair of file and size.
    EXPECT_EQ(Label::createWithTTF(TTFConfig("fonts/fake.ttf", 30), "a"), nullptr);
    EXPECT_EQ(log.count("is not a TrueType font"), 1u);
    Label* label = make("ab");
    Size size = label->getContentSize();
    EXPECT_FALSE(label->setTTFConfig(TTFConfig(kDejaVuSans, 0)));
    // Both sizes are refused, 0 included, and together they log one message.
    EXPECT_FALSE(label->setTTFConfig(TTFConfig(kDejaVuSans, 1e6f)));
    EXPECT_EQ(log.count("is not in 0..1024"), 1u);
    // A refused configuration leaves the old layout and the old size of 24 in place.
    EXPECT_EQ(label->getContentSize(), size);
    EXPECT_EQ(label->getTTFConfig().fontSize, 24.f);
}

TEST_F(TrueTypeLabelTest, OutlineAndGlowDrawHalosAroundEveryGlyph)
{
    Label* label = make("ab c");
    EXPECT_TRUE(label->getHaloGlyphs().empty());
    label->enableOutline(Color4B(255, 0, 0, 255), 2);
    ASSERT_EQ(label->getHaloGlyphs().size(), label->getGlyphs().size());
    for (size_t i = 0; i < label->getGlyphs().size(); ++i)
    {
        const Rect& glyph = label->getGlyphs()[i].rect;
        const Rect& halo = label->getHaloGlyphs()[i].rect;
        // An outline of 2 widens the glyph image on every side: the origin moves by -2 in x and y,
        // and each dimension grows by 4.
        EXPECT_TRUE(halo.origin.equals(glyph.origin - Vec2(2, 2)));
        EXPECT_TRUE(halo.size.equals(Size(glyph.size.width + 4, glyph.size.height + 4)));
        EXPECT_EQ(label->getHaloGlyphs()[i].texture, label->getGlyphs()[i].texture);
    }
    label->enableGlow(Color4B(255, 255, 0, 255));
    // Glow takes the place of the outline; the two are not active together.
    EXPECT_FALSE(label->getEffects().outline);
    EXPECT_EQ(label->getHaloGlyphs().size(), label->getGlyphs().size());
    // The glow radius is a tenth of the line height, rounded, and at least 2. A line height of 28
    // would give 3.
    EXPECT_EQ(label->getHaloRadius(), std::max(2, int(std::lround(label->getLineHeight() / 10))));
    label->enableShadow();
    label->disableEffect(LabelEffect::GLOW);
    // Only the glow had halos: the shadow is still on, yet the list is empty.
    EXPECT_TRUE(label->getHaloGlyphs().empty());
    EXPECT_TRUE(label->getEffects().shadow);
    // Called without an effect, it clears the shadow as well.
    label->disableEffect();
    EXPECT_FALSE(label->getEffects().shadow);

    // The third value of the configuration is an outline size, so the label has its outline
    // without a call to enableOutline.
    Label* outlined = Label::createWithTTF(TTFConfig(kDejaVuSans, 24, 3), "a");
    EXPECT_TRUE(outlined->getEffects().outline);
    EXPECT_EQ(outlined->getHaloRadius(), 3);
    EXPECT_EQ(outlined->getHaloGlyphs().size(), 1u);
}

TEST_F(TrueTypeLabelTest, DrawColorAppliesOpacity)
{
    Label* label = make("a");
    label->setOpacity(128);
    _scene->addChild(label);
    // For non-premultiplied blending, opacity goes into alpha alone and the colour stays as given.
    EXPECT_EQ(label->toDrawColor(Color4B(200, 100, 50, 255)), Color4B(200, 100, 50, 128));
    label->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    // Premultiplied blending needs the colour scaled by the same opacity: 200 * 128 / 255 is about
    // 100, and likewise 100 gives 50 and 50 gives 25.
    EXPECT_EQ(label->toDrawColor(Color4B(200, 100, 50, 255)), Color4B(100, 50, 25, 128));
}

TEST_F(TrueTypeLabelTest, OneAtlasPerFileAndSizeAndBackendsVisitLabels)
{
    Label* first = make("abc");
    Label* second = make("cde");
    EXPECT_EQ(first->getFont(), second->getFont());
    // The 'c' ends one string and begins the other, and both labels point at the same place in the
    // atlas.
    EXPECT_EQ(first->getGlyphs()[2].textureRect, second->getGlyphs()[0].textureRect);
    Label* bigger = Label::createWithTTF(TTFConfig(kDejaVuSans, 48), "a");
    EXPECT_NE(bigger->getFont(), first->getFont());
    // Three labels but two fonts, one for size 24 and one for size 48.
    EXPECT_EQ(FontCache::getInstance()->getTrueTypeFontCount(), 2u);

    struct Visitor : NodeVisitor
    {
        Label* seen = nullptr;
        void visitLabel(Label& label) override { seen = &label; }
    } visitor;
    // Accepting a visitor must reach visitLabel with this very object, which is how a backend gets
    // to draw a label.
    first->accept(visitor);
    EXPECT_EQ(visitor.seen, first);
}

}  // namespace
}  // namespace td::test
