/*
 * Checks how system font names are turned into TrueType files and how labels use the result. A
 * name is looked up under fonts/ in the search paths first and otherwise ends at the installed
 * DejaVu Sans, after which the label shares its font with TrueType labels.
 */
#include <gtest/gtest.h>

#include "engine/label/Label.h"
#include "engine/label/SystemFonts.h"
#include "tests/engine_label/UiTest.h"

using namespace engine;

namespace td::test
{
namespace
{

class SystemFontTest : public UiTest
{
};

TEST_F(SystemFontTest, KnownAndUnknownNamesMapToDejaVuSans)
{
    // Known names, another letter case, an unknown name and the empty name all have to reach the
    // same fallback.
    for (const char* name : {"Arial", "Tahoma", "Helvetica", "sans-serif", "arial", "Marker Felt", ""})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(SystemFonts::fileNameFor(name), "DejaVuSans.ttf");
        EXPECT_EQ(SystemFonts::fullPathFor(name), kDejaVuSans);
    }
}

TEST_F(SystemFontTest, FilesUnderFontsInTheSearchPathsComeFirst)
{
    // A file named after the requested font serves that name alone, so Arial still resolves to the
    // installed file until a DejaVuSans.ttf is placed in the folder too.
    copyFile(kDejaVuSans, "fonts/Tahoma.ttf");
    EXPECT_EQ(SystemFonts::fullPathFor("Tahoma"), path("fonts/Tahoma.ttf"));
    EXPECT_EQ(SystemFonts::fullPathFor("Arial"), kDejaVuSans);
    copyFile(kDejaVuSans, "fonts/DejaVuSans.ttf");
    EXPECT_EQ(SystemFonts::fullPathFor("Arial"), path("fonts/DejaVuSans.ttf"));
}

TEST_F(SystemFontTest, SystemFontLabelsDrawLikeTheirTrueTypeFile)
{
    Label* system = Label::createWithSystemFont("Wave 3", "Tahoma", 20);
    Label* ttf = Label::createWithTTF(TTFConfig(kDejaVuSans, 20), "Wave 3");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getFontKind(), Label::FontKind::SYSTEM);
    EXPECT_EQ(system->getSystemFontName(), "Tahoma");
    // The same pointer, not just equal metrics: both labels come to one font for this file and
    // size.
    EXPECT_EQ(system->getFont(), ttf->getFont());
    EXPECT_EQ(system->getContentSize(), ttf->getContentSize());

    system->setSystemFontSize(40);
    EXPECT_GT(system->getContentSize().width, ttf->getContentSize().width);
    // Setting a system font leaves a TrueType label for the system font.
    ttf->setSystemFontName("Arial");
    EXPECT_EQ(ttf->getFontKind(), Label::FontKind::SYSTEM);
}

TEST_F(SystemFontTest, APlainLabelUsesHelveticaTwelve)
{
    Label* label = Label::create();
    label->setString("12");
    EXPECT_EQ(label->getSystemFontName(), "Helvetica");
    EXPECT_EQ(label->getSystemFontSize(), 12.f);
    // Compared with a label that names the default font and size outright, so no pixel width is
    // fixed here.
    EXPECT_EQ(label->getContentSize(), Label::createWithSystemFont("12", "Helvetica", 12)->getContentSize());
    EXPECT_GT(label->getContentSize().width, 0.f);
}

}  // namespace
}  // namespace td::test
