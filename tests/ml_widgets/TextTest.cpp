/*
 * Checks a label that translates its text, picks a font for the current language and keeps its
 * wrapping width and fitting rule while other things change. The label remembers what it was asked
 * for, such as the source text, the bitmap font path and the width, apart from what it shows at
 * the moment. Changing the language does nothing by itself: onChangeLocalisation has to follow,
 * and it derives the shown text and font again from the remembered values. The expected sizes rest
 * on letters 11 wide and 16 high.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ml/Language.h"
#include "ml/Text.h"
#include "ml/loadxml/Macros.h"
#include "tests/ml_widgets/WidgetTest.h"

namespace td::test
{
namespace
{

using Kind = engine::Label::FontKind;

// Two words of 18 letters: 198 + 5 + 198 = 401 units on one line.
const char* const kTwoWords = "AAAAAAAAAAAAAAAAAA AAAAAAAAAAAAAAAAAA";

class TextTest : public WidgetTest
{
protected:
    // Checks the font kind at once, because a font that fails to load would turn the label into a
    // system one and make the measurements in the tests meaningless.
    IntrusivePtr<Text> bitmapText(const std::string& text)
    {
        IntrusivePtr<Text> label = Text::create(kFont, text);
        EXPECT_EQ(label->getFontKind(), Kind::BITMAP);
        return label;
    }
};

TEST_F(TextTest, TheFirstTextIsTheSourceAndTheLabelShowsItsLocalisation)
{
    IntrusivePtr<Text> label = Text::create();
    label->setString("play");
    EXPECT_EQ(label->getString(), "Play");
    EXPECT_EQ(label->getSourceString(), "play");
    // Later texts change only what is shown. The source stays "play", so a change of language
    // would bring back its translation.
    label->setString("AB");
    EXPECT_EQ(label->getString(), "AB");
    EXPECT_EQ(label->getSourceString(), "play");
}

TEST_F(TextTest, ANewLanguageShowsAfterOnChangeLocalisation)
{
    xmlLoader::macros::set("title", "play");
    struct Case
    {
        const char* source;
        const char* english;
        const char* russian;
    };
    // The source may be a key, a macro that expands to a key, or plain text; text without a
    // translation is shown as it is.
    for (const Case& c :
         {Case{"play", "Play", "Igrat"}, Case{"##title##", "Play", "Igrat"}, Case{"AB", "AB", "AB"}})
    {
        Language::shared().set("en");
        IntrusivePtr<Text> label = bitmapText("");
        label->setSourceString(c.source);
        label->onChangeLocalisation();
        EXPECT_EQ(label->getString(), c.english) << c.source;
        Language::shared().set("ru");
        // The old text stays until the label is told about the new language.
        EXPECT_EQ(label->getString(), c.english) << c.source;
        label->onChangeLocalisation();
        EXPECT_EQ(label->getString(), c.russian) << c.source;
        EXPECT_EQ(label->getFontKind(), Kind::BITMAP);
    }
}

TEST_F(TextTest, TheWrappingWidthStaysTheSameInTheParentWhateverTheScale)
{
    struct Case
    {
        float scale;
        float labelWidth;
        size_t lines;
    };
    // Width and scale are set in both orders, since each setter has to take the other's value into
    // account.
    for (bool widthFirst : {true, false})
    {
        // The label's own limit is 200 divided by the absolute scale, so -0.5 gives 400 just as
        // 0.5 does. At 400 the 401 units of text miss fitting by one and still take two lines. At
        // 100 a line holds nine letters, 99 units, so each word of 18 breaks into two and the
        // total is four.
        for (const Case& c : {Case{1.f, 200.f, 2}, Case{0.5f, 400.f, 2}, Case{0.25f, 800.f, 1},
                              Case{2.f, 100.f, 4}, Case{-0.5f, 400.f, 2}})
        {
            IntrusivePtr<Text> label = bitmapText(kTwoWords);
            if (widthFirst)
                label->setWidth(200);
            label->setScale(c.scale, c.scale);
            if (!widthFirst)
                label->setWidth(200);
            EXPECT_FLOAT_EQ(label->getMaxLineWidth(), c.labelWidth) << c.scale;
            EXPECT_EQ(label->getStringNumLines(), c.lines) << c.scale;
            EXPECT_FLOAT_EQ(label->getWidth(), 200.f);
        }
    }
}

TEST_F(TextTest, AZeroScaleKeepsTheWrappingWidthAndIsLoggedOnce)
{
    IntrusivePtr<Text> label = bitmapText(kTwoWords);
    label->setName("zero_scale_probe");
    label->setWidth(200);
    label->setScale(0.5f, 0.5f);
    LogCapture log;
    // Dividing by a horizontal scale of 0 has no result, so the last usable limit, 200 / 0.5 =
    // 400, is kept.
    label->setScale(0.f, 1.f);
    EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 400.f);
    label->setWidth(300);
    EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 400.f);
    // Both the scale and the later width meet the zero scale, yet the message appears only once.
    // The label's name makes it possible to find.
    EXPECT_EQ(log.count("Text [zero_scale_probe]: horizontal scale 0"), 1u);
    // The width of 300 set in the meantime was remembered and takes effect with the first usable
    // scale.
    label->setScale(1.f, 1.f);
    EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 300.f);
}

TEST_F(TextTest, WithoutAWidthAZeroScaleSaysNothing)
{
    IntrusivePtr<Text> label = bitmapText("AB");
    label->setName("zero_scale_nowidth");
    LogCapture log;
    // With no width there is nothing to divide, so a zero scale is an ordinary value here.
    label->setScale(0.f);
    EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 0.f);
    EXPECT_FALSE(log.contains("zero_scale_nowidth"));
}

// "AB" is 22 x 16, "AAAA" 44 x 16.
TEST_F(TextTest, TheLabelRefitsIntoItsRuleWheneverItsTextChanges)
{
    IntrusivePtr<Text> label = bitmapText("AB");
    // The candidates are 44 / 22 = 2 and 100 / 16 = 6.25, and "min" takes the smaller. The longer
    // text below is 44 wide, which brings the scale to 1.
    label->setStretch(strToStrech("44x100:min"));
    EXPECT_FLOAT_EQ(label->getScaleX(), 2.f);
    label->setString("AAAA");
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(label->getScaleY(), 1.f);

    // A rule applied from outside (the "strech" property) is kept as well.
    strechNode(label, strToStrech("22x100:x"));
    // Only the width counts in this mode: 22 / 44 is 0.5, and after the text shrinks to "AB" it is
    // 22 / 22 = 1.
    EXPECT_FLOAT_EQ(label->getScaleX(), 0.5f);
    EXPECT_EQ(label->getStretch().mode, Strech::Mode::x);
    label->setString("AB");
    EXPECT_FLOAT_EQ(label->getScaleX(), 1.f);
}

TEST_F(TextTest, ALanguageWithOnlySystemFontsTurnsBitmapFontsIntoItsSystemFont)
{
    Language::shared().set("zh");
    IntrusivePtr<Text> label = Text::create();
    // False tells the caller that the bitmap font was not put to use; the path is still remembered
    // for a later language.
    EXPECT_FALSE(label->setBMFontFilePath(kFont));
    EXPECT_EQ(label->getFontKind(), Kind::SYSTEM);
    EXPECT_EQ(label->getSystemFontName(), "Droid Sans");
    // The qualified call reads the base label's own value, which shows that the name reached the
    // label that draws and not just the getter in Text.
    EXPECT_EQ(label->engine::Label::getSystemFontName(), "Droid Sans");
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 40.f);

    Language::shared().set("en");
    // The bitmap font comes back from the remembered path without being set again.
    label->onChangeLocalisation();
    EXPECT_EQ(label->getFontKind(), Kind::BITMAP);
    EXPECT_EQ(label->getBMFontFilePath(), kFont);

    Language::shared().set("zh");
    label->onChangeLocalisation();
    EXPECT_EQ(label->getFontKind(), Kind::SYSTEM);
}

TEST_F(TextTest, InitTakesABitmapFontWithItsWidthOrFallsBackToArial)
{
    IntrusivePtr<Text> bitmap = Text::create(kFont, "play", 300.f, engine::TextHAlignment::CENTER);
    EXPECT_EQ(bitmap->getFontKind(), Kind::BITMAP);
    EXPECT_EQ(bitmap->getString(), "Play");
    EXPECT_FLOAT_EQ(bitmap->getMaxLineWidth(), 300.f);
    EXPECT_FLOAT_EQ(bitmap->getWidth(), 300.f);
    EXPECT_EQ(bitmap->getHorizontalAlignment(), engine::TextHAlignment::CENTER);

    // An empty path and a font that cannot be loaded end in the same fallback.
    for (const char* font : {"", "fonts/missing.fnt"})
    {
        IntrusivePtr<Text> system = Text::create(font, "play", 300.f, engine::TextHAlignment::RIGHT);
        EXPECT_EQ(system->getFontKind(), Kind::SYSTEM) << font;
        EXPECT_EQ(system->getSystemFontName(), "Arial");
        EXPECT_FLOAT_EQ(system->getSystemFontSize(), 27.f);
        EXPECT_EQ(system->getFontSize(), 27u);
        EXPECT_EQ(system->getString(), "Play");
        // The fallback does not apply the wrapping width of 300, though it keeps the text and the
        // alignment.
        EXPECT_FLOAT_EQ(system->getMaxLineWidth(), 0.f);
        EXPECT_EQ(system->getHorizontalAlignment(), engine::TextHAlignment::RIGHT);
    }
}

TEST_F(TextTest, TheFontSizeGoesToTheFontInUse)
{
    IntrusivePtr<Text> trueType = Text::create();
    trueType->setTTFFontName(kTrueTypeFont);
    EXPECT_EQ(trueType->getFontKind(), Kind::TRUE_TYPE);
    // 40 is the size in use when none has been set.
    EXPECT_FLOAT_EQ(trueType->getTTFConfig().fontSize, 40.f);
    trueType->setFontSize(30);
    EXPECT_FLOAT_EQ(trueType->getTTFConfig().fontSize, 30.f);
    EXPECT_EQ(trueType->getFontKind(), Kind::TRUE_TYPE);

    IntrusivePtr<Text> bitmap = bitmapText("AB");
    bitmap->setFontSize(30);
    // A bitmap font has no size to change, so the number is only stored and the kind of font
    // stays.
    EXPECT_EQ(bitmap->getFontKind(), Kind::BITMAP);
    EXPECT_EQ(bitmap->getFontSize(), 30u);

    IntrusivePtr<Text> system = Text::create();
    // With no font chosen, setting a size is enough to select the system font under its default
    // name.
    system->setFontSize(30);
    EXPECT_EQ(system->getFontKind(), Kind::SYSTEM);
    EXPECT_EQ(system->engine::Label::getSystemFontName(), "Tahoma");
    EXPECT_FLOAT_EQ(system->getSystemFontSize(), 30.f);
    system->setSystemFontName("Verdana");
    EXPECT_EQ(system->engine::Label::getSystemFontName(), "Verdana");
    // A new font name keeps the size set earlier.
    EXPECT_FLOAT_EQ(system->getSystemFontSize(), 30.f);
}

}  // namespace
}  // namespace td::test
