// Art at twice the pixels: which file is read at which content scale, and that a double-size texture
// keeps the sizes in design units.
#include <gtest/gtest.h>

#include "engine/sprite/Sprite.h"
#include "engine/texture/ContentScale.h"
#include "engine/texture/TextureCache.h"
#include "tests/engine_media/MediaTest.h"

namespace td::test
{
namespace
{

// The content scale is static, so a test that sets 2 would change which file later tests load;
// TearDown puts it back to 1.
class ContentScaleTest : public MediaTest
{
protected:
    void TearDown() override
    {
        engine::ContentScale::set(1.f);
        MediaTest::TearDown();
    }
    engine::TextureCache& cache() { return *engine::TextureCache::getInstance(); }
};

// The step lies at 1.5 pixels per unit: 1.49 still gives 1, 1.5 gives 2, and 4 stays at 2 because
// there is no larger art. This test runs without the fixture, so it resets the scale itself.
TEST(ContentScale, TheScreenPicksTwiceThePixelsFromHalfAgainUp)
{
    const std::pair<float, float> cases[] = {{1.f, 1.f}, {1.2f, 1.f}, {1.49f, 1.f}, {1.5f, 2.f}, {2.11f, 2.f}, {4.f, 2.f}};
    for (const auto& [pixelsPerUnit, scale] : cases)
    {
        engine::ContentScale::set(pixelsPerUnit);
        EXPECT_EQ(engine::ContentScale::get(), scale) << pixelsPerUnit;
    }
    engine::ContentScale::set(1.f);
}

// The mark counts at the end of the file name, before any extension. In images/x@2x/ui.png it
// belongs to a folder, so the answer is 1.
TEST(ContentScale, AFileNamedAtTwiceThePixelsSaysSo)
{
    EXPECT_EQ(engine::ContentScale::ofFile("images/ui/ui@2x.png"), 2.f);
    EXPECT_EQ(engine::ContentScale::ofFile("fonts/a@2x.fnt"), 2.f);
    EXPECT_EQ(engine::ContentScale::ofFile("images/ui/ui.png"), 1.f);
    EXPECT_EQ(engine::ContentScale::ofFile("images/x@2x/ui.png"), 1.f);
    EXPECT_EQ(engine::ContentScale::ofFile("@2x"), 2.f);
}

TEST_F(ContentScaleTest, AtOneTheFileAsNamedIsRead)
{
    writePng("a.png", 4, 2);
    writePng("a@2x.png", 8, 4);
    engine::Texture2D* texture = cache().addImage("a.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getContentScale(), 1.f);
}

TEST_F(ContentScaleTest, AtTwoTheDoubleSiblingIsReadAndKeepsTheSizeInDesignUnits)
{
    writePng("a.png", 4, 2);
    writePng("a@2x.png", 8, 4);
    writePng("only.png", 6, 6);
    // The scale has to be set before addImage, since the choice of file is made while loading.
    engine::ContentScale::set(2.f);
    engine::Texture2D* texture = cache().addImage("a.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPath(), path("a@2x.png"));
    EXPECT_EQ(texture->getPixelsWide(), 8);
    EXPECT_EQ(texture->getContentSize(), engine::Size(4, 2));
    EXPECT_EQ(texture->getContentSizeInPixels(), engine::Size(8, 4));
    // The texture reports the sibling's path but stays filed under the name that was asked for.
    EXPECT_EQ(cache().getTextureForKey("a.png"), texture);

    // A sprite of part of it: the rectangle in design units, the texture coordinates over the pixels.
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture, engine::Rect(2, 0, 2, 2));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(2, 2));
    // The rectangle starts at 2 of 4 design units, which is pixel 4 of 8, so u runs from 0.5 to 1.
    EXPECT_FLOAT_EQ(sprite->getQuad().bl.texCoord.x, 0.5f);
    EXPECT_FLOAT_EQ(sprite->getQuad().br.texCoord.x, 1.f);

    // Without a double sibling the named file is read and keeps scale 1, so 6 pixels are 6 units
    // even though the global scale is 2.
    engine::Texture2D* single = cache().addImage("only.png");
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->getContentScale(), 1.f);
    EXPECT_EQ(single->getContentSize(), engine::Size(6, 6));
}

}  // namespace
}  // namespace td::test
