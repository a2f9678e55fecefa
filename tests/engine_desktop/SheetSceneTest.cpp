// Layers, sprites from a sheet (plain, rotated in the sheet, trimmed) and letterboxing, drawn off screen.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/node/LayerColor.h"
#include "engine/node/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "tests/engine_desktop/DesktopTest.h"

namespace td::test
{
namespace
{
using engine::Color4B;

const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kYellow(255, 255, 0, 255);
const Color4B kMagenta(255, 0, 255, 255);
const Color4B kGrey(50, 50, 50, 255);

// The 16 x 8 picture of four quadrants: red top-left, blue top-right, green bottom-left, yellow bottom-right.
Color4B quadrant(int x, int y)
{
    if (y < 4)
        return x < 8 ? kRed : kBlue;
    return x < 8 ? kGreen : kYellow;
}

std::string sheetFrame(const std::string& name, const std::string& rect, const std::string& offset,
                       bool rotated, const std::string& sourceSize)
{
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>" + sourceSize +
           "</string></dict>";
}

class SheetSceneTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        // 32 x 16 sheet: the quadrants at (0, 0); the same turned clockwise at (16, 0) (8 x 16 pixels);
        // an 8 x 8 magenta square at (0, 8) that is the bottom-right quarter of a 16 x 16 image.
        writePng("sheet.png", 32, 16,
                 [](int x, int y)
                 {
                     if (x < 16 && y < 8)
                         return quadrant(x, y);
                     if (x >= 16 && x < 24)
                         return quadrant(y, 7 - (x - 16));
                     if (x < 8 && y >= 8)
                         return kMagenta;
                     return Color4B(0, 0, 0, 0);
                 });
        writeText("sheet.plist",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                  "version=\"1.0\"><dict><key>frames</key><dict>" +
                      sheetFrame("quads.png", "{{0,0},{16,8}}", "{0,0}", false, "{16,8}") +
                      sheetFrame("turned.png", "{{16,0},{16,8}}", "{0,0}", true, "{16,8}") +
                      sheetFrame("trimmed.png", "{{0,8},{8,8}}", "{4,-4}", false, "{16,16}") +
                      "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                      "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>\n");
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
        scene = runScene();
        scene->addChild(engine::LayerColor::create(kGrey));
    }

    engine::Sprite* addSprite(const std::string& frameName, const engine::Vec2& at, float scale,
                              float rotation = 0.f)
    {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName);
        EXPECT_NE(sprite, nullptr);
        sprite->setPosition(at);
        sprite->setScale(scale);
        sprite->setRotation(rotation);
        scene->addChild(sprite);
        return sprite;
    }

    engine::Scene* scene = nullptr;
};

TEST_F(SheetSceneTest, LayerColorFillsTheDesignArea)
{
    engine::FrameImage image = frame();
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    expectPixels(image, {{0, 0, kGrey}, {kWidth - 1, kHeight - 1, kGrey}, {100, 75, kGrey}});
}

TEST_F(SheetSceneTest, PlainFrameScaledKeepsItsQuadrants)
{
    // 64 x 32 around (50, 50).
    addSprite("quads.png", engine::Vec2(50, 50), 4.f);
    engine::FrameImage image = frame();
    expectPixels(image, {{30, 58, kRed},
                         {70, 58, kBlue},
                         {30, 42, kGreen},
                         {70, 42, kYellow},
                         {14, 50, kGrey},
                         {50, 70, kGrey}});
}

TEST_F(SheetSceneTest, FrameRotatedInTheSheetAndTurnedOnScreen)
{
    // Turned 90 degrees clockwise on screen: 32 wide, 64 high around (150, 75); the red top-left
    // quadrant is now top-right.
    addSprite("turned.png", engine::Vec2(150, 75), 4.f, 90.f);
    engine::FrameImage image = frame();
    expectPixels(image, {{142, 91, kGreen},
                         {158, 91, kRed},
                         {158, 59, kBlue},
                         {142, 59, kYellow},
                         {150, 110, kGrey},
                         {130, 75, kGrey}});
}

TEST_F(SheetSceneTest, TrimmedFrameSitsWhereItWasInTheOriginal)
{
    // The untrimmed 16 x 16 at scale 2 covers (84..116, 104..136); the square is its bottom-right quarter.
    engine::Sprite* sprite = addSprite("trimmed.png", engine::Vec2(100, 120), 2.f);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(16, 16));
    engine::FrameImage image = frame();
    expectPixels(image, {{108, 112, kMagenta}, {92, 112, kGrey}, {108, 128, kGrey}});
}

TEST_F(SheetSceneTest, ShowAllLeavesBlackBarsBesideTheDesignArea)
{
    // A frame twice as wide as the design aspect: the design area is centred with bars left and right.
    engine::View* view = engine::Director::getInstance()->getOpenGLView();
    view->setFrameSize(engine::Size(2 * kWidth, kHeight));
    ASSERT_TRUE(backend().createWindow(*view));
    ASSERT_EQ(view->getViewportRect(), engine::Rect(100, 0, kWidth, kHeight));
    engine::FrameImage image = frame();
    ASSERT_EQ(image.width, 2 * kWidth);
    expectPixels(image, {{50, 75, Color4B(0, 0, 0, 255)},
                         {350, 75, Color4B(0, 0, 0, 255)},
                         {101, 75, kGrey},
                         {298, 75, kGrey}});
}

}  // namespace
}  // namespace td::test
