// The sheet packer: frames that show the same pixels share one place, and a part list describes some
// frames of the same texture.
#include <gtest/gtest.h>

#include <string>

#include "tools/art/SpriteSheet.h"

namespace td::test
{
namespace
{

// A `width` x `height` canvas with an opaque square of `side` at (x, y) in the given colour.
art::RgbaImage square(int width, int height, int x, int y, int side, uint8_t red)
{
    // The square has to fit, x + side <= width and y + side <= height, because the loops write
    // without a bounds check.
    art::RgbaImage image(width, height);
    for (int j = y; j < y + side; ++j)
        for (int i = x; i < x + side; ++i)
        {
            uint8_t* p = image.pixel(i, j);
            // Only red varies between calls, so two squares of the same side have equal pixels
            // exactly when their red is equal.
            p[0] = red;
            p[1] = 40;
            p[2] = 20;
            p[3] = 255;
        }
    return image;
}

// The result refers into the sheet, which has to outlive it. An unknown name records a failure and
// yields the first frame so that the test can go on; the sheet must therefore not be empty.
const art::SpriteSheet::Frame& frameNamed(const art::SpriteSheet& sheet, const std::string& name)
{
    for (const auto& frame : sheet.frames())
        if (frame.name == name)
            return frame;
    ADD_FAILURE() << name;
    return sheet.frames().front();
}

bool samePlace(const art::SpriteSheet::Frame& a, const art::SpriteSheet::Frame& b)
{
    // Compares the position only; the sizes of the two frames play no part.
    return a.x == b.x && a.y == b.y;
}

TEST(SpriteSheetTest, FramesOfTheSamePixelsSharePlacesAndKeepTheirCanvas)
{
    art::SpriteSheet sheet;
    sheet.add("walk_01.png", square(32, 32, 4, 4, 10, 200));
    sheet.add("legacy01.png", square(48, 40, 20, 8, 10, 200));  // the same square on another canvas
    sheet.add("other.png", square(32, 32, 4, 4, 10, 90));
    std::string error;
    ASSERT_TRUE(sheet.pack(2, 256, error)) << error;
    const auto& walk = frameNamed(sheet, "walk_01.png");
    const auto& legacy = frameNamed(sheet, "legacy01.png");
    EXPECT_TRUE(samePlace(walk, legacy));
    EXPECT_FALSE(samePlace(walk, frameNamed(sheet, "other.png")));
    EXPECT_EQ(legacy.sourceWidth, 48);
    // The left edge of the square on its own 48 x 40 canvas. Sharing the pixels with walk_01.png
    // must not bring along that frame's 4.
    EXPECT_EQ(legacy.trimmed.x, 20);
}

TEST(SpriteSheetTest, FramesWhoseDoublesDifferKeepPlacesOfTheirOwn)
{
    art::SpriteSheet sheet;
    std::string error;
    ASSERT_TRUE(sheet.add("a.png", square(16, 16, 2, 2, 6, 200), square(32, 32, 4, 4, 12, 200), error));
    // Equal to a.png at 1x and different only in the doubled image, red 120 against 200. Sharing
    // by the small pixels alone would show the wrong picture at double size.
    ASSERT_TRUE(sheet.add("b.png", square(16, 16, 2, 2, 6, 200), square(32, 32, 4, 4, 12, 120), error));
    ASSERT_TRUE(sheet.pack(2, 256, error)) << error;
    EXPECT_FALSE(samePlace(frameNamed(sheet, "a.png"), frameNamed(sheet, "b.png")));
}

TEST(SpriteSheetTest, APartListHoldsTheFramesOfItsPrefixesOnTheSameTexture)
{
    art::SpriteSheet sheet;
    // The sides 8, 9, 7 and 6 make all four frames different, so none of them shares a place.
    sheet.add("fire2_0001.png", square(16, 16, 0, 0, 8, 200));
    sheet.add("fire2_0002.png", square(16, 16, 0, 0, 9, 200));
    sheet.add("hill_red0001.png", square(16, 16, 0, 0, 7, 200));
    sheet.add("tower.png", square(16, 16, 0, 0, 6, 200));
    std::string error;
    ASSERT_TRUE(sheet.pack(2, 256, error)) << error;
    // Two prefixes at once; the second is shorter than the stem "hill_red" and still has to match.
    std::string part = sheet.plistText("units.png", {"fire2_", "hill_"});
    EXPECT_NE(part.find("<key>fire2_0001.png</key>"), std::string::npos);
    EXPECT_NE(part.find("<key>fire2_0002.png</key>"), std::string::npos);
    EXPECT_NE(part.find("<key>hill_red0001.png</key>"), std::string::npos);
    EXPECT_EQ(part.find("<key>tower.png</key>"), std::string::npos);
    EXPECT_NE(part.find("<string>units.png</string>"), std::string::npos);
    // Without prefixes the tower is listed, which shows that the part list left it out because of
    // its name and not because it was never packed.
    EXPECT_NE(sheet.plistText("units.png").find("<key>tower.png</key>"), std::string::npos);
}

}  // namespace
}  // namespace td::test
