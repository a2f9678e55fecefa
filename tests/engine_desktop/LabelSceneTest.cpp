// Labels in each kind of font drawn off screen: the label's colour shows inside its box and nothing
// outside it.
#include <gtest/gtest.h>

#include "engine/label/Label.h"
#include "engine/label/SystemFonts.h"
#include "engine/node/LayerColor.h"
#include "engine/node/Scene.h"
#include "tests/engine_desktop/DesktopTest.h"

namespace td::test
{
namespace
{
using engine::Color4B;

// Draws labels over a solid blue layer and counts pixels by colour to see where the text landed.
// SetUp starts the scene with that layer behind everything and writes a tiny bitmap font to go
// with the TrueType and system fonts. Three tests hand their label to expectOnlyInsideBox(), which
// colours, places and draws it; the outline and shadow test counts its own colours. Opaque blue is
// used because it shares no channel with the red text, so the two are easy to tell apart.
const Color4B kBackground(0, 0, 255, 255);

// 'A' and 'B' as solid blocks on a 32 x 16 page.
const char* const kBlockFont = R"(info face="Blocks" size=16
common lineHeight=16 base=13 scaleW=32 scaleH=16 pages=1
page id=0 file="blocks.png"
chars count=2
char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15
char id=66 x=12 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=12 page=0 chnl=15
)";

class LabelSceneTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        scene = runScene();
        scene->addChild(engine::LayerColor::create(kBackground), -1);
        writePng("blocks.png", 32, 16,
                 [](int x, int y)
                 {
                     // Must match the rectangles in kBlockFont: 'A' fills x 0 to 9 and 'B' x 12 to
                     // 21, both over y 0 to 11. The rest is transparent.
                     bool inGlyph = y < 12 && (x < 10 || (x >= 12 && x < 22));
                     return inGlyph ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
                 });
        writeText("blocks.fnt", kBlockFont);
    }

    // Pixels of nearly the pure label colour (red) inside the box, and pixels that are not the background
    // outside it.
    void expectOnlyInsideBox(engine::Label* label)
    {
        ASSERT_NE(label, nullptr);
        label->setColor(engine::Color3B(255, 0, 0));
        label->setPosition(100, 75);
        scene->addChild(label);
        engine::FrameImage image = frame();
        engine::Rect box = label->getBoundingBox();
        ASSERT_FALSE(box.isEmpty());
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
            {
                Color4B c = image.pixel(x, y);
                // Tests the pixel's centre, which takes one image pixel as one design unit with
                // the same origin and y direction.
                bool inBox = box.containsPoint(engine::Vec2(x + 0.5f, y + 0.5f));
                // Smoothed glyph edges blend red with blue, for example (128, 0, 128), and are not
                // counted here. Outside the box such a blend does count, as it is far from the
                // background.
                if (inBox && c.r > 200 && c.b < 60)
                    ++inside;
                if (!inBox && !colorNear(c, kBackground, 8))
                    ++outside;
            }
        EXPECT_GT(inside, 20);
        EXPECT_EQ(outside, 0);
    }

    // Set by SetUp through runScene(); the fixture does not delete it.
    engine::Scene* scene = nullptr;
};

TEST_F(LabelSceneTest, BitmapFont)
{
    // Two solid glyphs of 10 x 12 give about 240 red pixels, well above the 20 required.
    engine::Label* label = engine::Label::createWithBMFont("blocks.fnt", "AB");
    expectOnlyInsideBox(label);
}

TEST_F(LabelSceneTest, TrueTypeFont)
{
    std::string face = std::string(engine::SystemFonts::kSystemFolder) + engine::SystemFonts::kDefaultFile;
    engine::Label* label = engine::Label::createWithTTF(engine::TTFConfig(face, 32), "Hi");
    expectOnlyInsideBox(label);
}

TEST_F(LabelSceneTest, SystemFont)
{
    engine::Label* label = engine::Label::createWithSystemFont("Hi", "Arial", 32);
    expectOnlyInsideBox(label);
}

TEST_F(LabelSceneTest, OutlineAndShadowDrawAroundTheText)
{
    std::string face = std::string(engine::SystemFonts::kSystemFolder) + engine::SystemFonts::kDefaultFile;
    engine::Label* label = engine::Label::createWithTTF(engine::TTFConfig(face, 40), "I");
    label->setColor(engine::Color3B(255, 0, 0));
    label->enableOutline(Color4B(0, 255, 0, 255), 2);
    // Shifted 30 to the right, enough for the shadow of a narrow "I" to show beside the red glyph
    // and its green outline.
    label->enableShadow(Color4B(255, 255, 255, 255), engine::Size(30, 0));
    label->setPosition(100, 75);
    scene->addChild(label);
    engine::FrameImage image = frame();
    int red = 0, green = 0, white = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            Color4B c = image.pixel(x, y);
            // The tolerance of 10 leaves out blended edge pixels, so each count stands for areas
            // of nearly pure colour.
            red += colorNear(c, Color4B(255, 0, 0, 255), 10) ? 1 : 0;
            green += colorNear(c, Color4B(0, 255, 0, 255), 10) ? 1 : 0;
            white += colorNear(c, Color4B(255, 255, 255, 255), 10) ? 1 : 0;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(green, 20);
    EXPECT_GT(white, 20);
}

}  // namespace
}  // namespace td::test
