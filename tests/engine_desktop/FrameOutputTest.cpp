// Frames leaving the backend: screenshots as PNG files and the statistics overlay.
#include <gtest/gtest.h>

#include "engine/desktop/StatsOverlay.h"
#include "engine/director/Director.h"
#include "engine/node/LayerColor.h"
#include "engine/node/Scene.h"
#include "engine/texture/Image.h"
#include "tests/engine_desktop/DesktopTest.h"

namespace td::test
{
namespace
{
using engine::Color4B;

// The left half of the window, 100 x 150, is red and the right half has no node, so it shows the
// black clear colour. A mirrored image would therefore fail the screenshot test.
class FrameOutputTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        scene = runScene();
        auto* left = engine::LayerColor::create(Color4B(255, 0, 0, 255), kWidth / 2, kHeight);
        scene->addChild(left);
    }

    engine::Scene* scene = nullptr;
};

TEST_F(FrameOutputTest, ScreenshotIsTheLastFrameAsPng)
{
    step(2);
    ASSERT_TRUE(backend().saveScreenshot(path("shot.png")));
    engine::Image image;
    ASSERT_TRUE(image.initWithFile(path("shot.png")));
    ASSERT_EQ(image.getWidth(), kWidth);
    ASSERT_EQ(image.getHeight(), kHeight);
    const uint8_t* topLeft = image.getPixels().data();
    // Rows run from the top with four bytes a pixel, so the last pixel of the first row starts at
    // byte 199 * 4 = 796.
    const uint8_t* topRight = topLeft + (kWidth - 1) * 4;
    EXPECT_TRUE(colorNear(Color4B(topLeft[0], topLeft[1], topLeft[2], topLeft[3]), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(
        colorNear(Color4B(topRight[0], topRight[1], topRight[2], topRight[3]), Color4B(0, 0, 0, 255)));
}

TEST_F(FrameOutputTest, ScreenshotIntoAMissingFolderFailsAndIsLogged)
{
    step(1);
    // Capturing starts after the step, so the log holds only what the failed save writes. The
    // message has to name the full path.
    LogCapture log;
    EXPECT_FALSE(backend().saveScreenshot(path("no/such/folder/shot.png")));
    EXPECT_TRUE(log.contains("cannot write [" + path("no/such/folder/shot.png") + "]"));
}

TEST_F(FrameOutputTest, StatisticsOverlayDrawsInTheBottomLeftCorner)
{
    // Counts near-white pixels in the 100 x 40 corner. The scene is plain red there, so the count
    // is 0 until the overlay is drawn; the loose bound of 50 leaves room for the text to vary.
    auto countWhite = [](const engine::FrameImage& image)
    {
        int white = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x)
                white += colorNear(image.pixel(x, y), Color4B(255, 255, 255, 255)) ? 1 : 0;
        return white;
    };
    step(1);
    EXPECT_EQ(countWhite(backend().captureFrame(scene, false)), 0);
    engine::FrameImage withStats = backend().captureFrame(scene, true);
    keepForInspection(withStats);
    EXPECT_GT(countWhite(withStats), 50);
    // The overlay is not part of the scene's counts.
    EXPECT_EQ(backend().getFrameStats().drawCalls, 1);
}

// Stepping draws nothing here, hence 0 draw calls. captureFrame() draws the scene itself, which
// brings the count to 1 for the red layer.
TEST_F(FrameOutputTest, AHiddenWindowThatDrawsNoSteppedFramesStillCapturesThem)
{
    backend().setDrawsHiddenFrames(false);
    step(3);
    EXPECT_EQ(backend().getFrameStats().drawCalls, 0) << "nothing drawn while stepping";
    const engine::FrameImage image = backend().captureFrame(scene);
    EXPECT_TRUE(colorNear(image.pixel(10, 10), Color4B(255, 0, 0, 255)));
    EXPECT_EQ(backend().getFrameStats().drawCalls, 1);
}

TEST(StatsOverlay, GlyphCellsAndUnknownCharacters)
{
    // '1' has eight filled cells, '7' seven; an unknown character only advances.
    EXPECT_EQ(engine::StatsOverlay::layoutText("1", engine::Vec2(), 1.f).size(), 8u);
    std::vector<engine::Rect> text = engine::StatsOverlay::layoutText("?7", engine::Vec2(10, 20), 2.f);
    ASSERT_EQ(text.size(), 7u);
    // The skipped character moves the pen 4 cells of size 2, from x 10 to 18. Rows go up from the
    // given origin, so the top row, the fifth, starts at 20 + 4 * 2 = 28.
    EXPECT_EQ(text[0], engine::Rect(18, 28, 2, 2));
}

// The first frame sets the rate outright; later ones move it a tenth of the way: 60 + 0.1 * (30 -
// 60) = 57. A frame of zero length has no rate and leaves the value as it was.
TEST(StatsOverlay, FramesPerSecondIsSmoothed)
{
    engine::StatsOverlay overlay;
    overlay.addFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(overlay.fps(), 60.f);
    overlay.addFrame(1.0 / 30);
    EXPECT_FLOAT_EQ(overlay.fps(), 57.f);
    overlay.addFrame(0.0);
    EXPECT_FLOAT_EQ(overlay.fps(), 57.f);
}

}  // namespace
}  // namespace td::test
