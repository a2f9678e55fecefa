// A render texture blurred again and again by drawing its own sprite into itself, the way a covered
// layer's blurred picture is made: the picture stays the captured one, only softer.
#include <gtest/gtest.h>

#include "engine/node/LayerColor.h"
#include "engine/node/Scene.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprite/Sprite.h"
#include "tests/engine_desktop/DesktopTest.h"

namespace td::test
{
namespace
{
using engine::Color4B;

const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

class BlurPassTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        scene = runScene();
        target = engine::RenderTexture::create(kWidth, kHeight);
        ASSERT_NE(target, nullptr);
        target->getSprite()->setPosition(kWidth / 2.f, kHeight / 2.f);
        target->getSprite()->setGLProgram(
            engine::GLProgramCache::getInstance()->getGLProgram(engine::GLProgram::SHADER_NAME_BLUR));
        scene->addChild(target);
    }

    // Red on the left half, blue on the right, drawn into the texture.
    void capture()
    {
        auto* halves = engine::LayerColor::create(kRed, kWidth / 2.f, kHeight);
        auto* right = engine::LayerColor::create(kBlue, kWidth / 2.f, kHeight);
        right->setPosition(kWidth / 2.f, 0);
        halves->addChild(right);
        target->begin();
        target->clear(0, 0, 0, 0);
        target->visit(halves);
        target->end();
    }

    void blurPasses(int passes)
    {
        for (int pass = 0; pass < passes; ++pass)
        {
            target->begin();
            target->visit(target->getSprite());
            target->end();
        }
    }

    engine::Scene* scene = nullptr;
    engine::RenderTexture* target = nullptr;
};

TEST_F(BlurPassTest, NinePassesKeepThePictureAndSoftenTheSeam)
{
    capture();
    blurPasses(9);
    // Shown with the blur once more, as every covered frame does.
    engine::FrameImage image = frame();
    keepForInspection(image);
    expectPixels(image,
                 {{5, 5, kRed},
                  {5, 145, kRed},
                  {60, 75, kRed},
                  {88, 75, kRed},
                  {112, 75, kBlue},
                  {140, 75, kBlue},
                  {195, 145, kBlue},
                  {195, 5, kBlue}},
                 4);
    for (int y : {10, 75, 140})
    {
        // A soft edge: the colours mix over a few pixels, red fading as blue rises, nothing lost.
        int previousRed = 256;
        for (int x = 94; x <= 106; ++x)
        {
            Color4B c = image.pixel(x, y);
            EXPECT_LE(c.r, previousRed) << x << ", " << y;
            EXPECT_NEAR(c.r + c.b, 255, 4) << x << ", " << y;
            EXPECT_LE(c.g, 2) << x << ", " << y;
            EXPECT_EQ(c.a, 255) << x << ", " << y;
            previousRed = c.r;
        }
        Color4B left = image.pixel(98, y), right = image.pixel(101, y);
        EXPECT_GT(left.r, 128) << y;
        EXPECT_LT(left.r, 230) << y;
        EXPECT_GT(right.b, 128) << y;
        EXPECT_LT(right.b, 230) << y;
    }
}

TEST_F(BlurPassTest, APassReadsThePictureOfThePassBefore)
{
    capture();
    blurPasses(1);
    Color4B once = frame().pixel(98, 75);
    blurPasses(4);
    Color4B more = frame().pixel(98, 75);
    // Each pass spreads the seam further: the red near it keeps falling towards an even mix.
    EXPECT_LT(more.r, once.r);
    EXPECT_GT(more.r, 128);
}

TEST_F(BlurPassTest, ADrawIntoItselfReadsWhatTheTextureHeldBefore)
{
    // Red on the left half only; drawn into itself moved right by a quarter, without blur.
    auto* left = engine::LayerColor::create(kRed, kWidth / 2.f, kHeight);
    target->begin();
    target->clear(0, 0, 0, 0);
    target->visit(left);
    target->end();
    engine::Sprite* sprite = target->getSprite();
    sprite->setGLProgram(engine::GLProgramCache::getInstance()->getGLProgram(
        engine::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
    sprite->setPositionX(kWidth / 2.f + 50);
    target->begin();
    target->visit(sprite);
    target->end();
    sprite->setPositionX(kWidth / 2.f);
    engine::FrameImage image = frame();
    // The last quarter shows the moved old third quarter, which was empty: the draw did not see itself.
    expectPixels(image, {{25, 75, kRed},
                         {125, 75, kRed},
                         {145, 75, kRed},
                         {155, 75, Color4B(0, 0, 0, 255)},
                         {195, 75, Color4B(0, 0, 0, 255)}});
}

}  // namespace
}  // namespace td::test
