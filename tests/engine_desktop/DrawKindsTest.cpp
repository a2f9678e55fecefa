// Clipping, shader programs, opacity and blending, draw nodes, progress timers and render textures.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/LayerColor.h"
#include "engine/node/Scene.h"
#include "engine/render/ClippingRectangleNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RendererEvents.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Sprite.h"
#include "engine/texture/Image.h"
#include "tests/engine_desktop/DesktopTest.h"

namespace td::test
{
namespace
{
using engine::Color4B;
using engine::Vec2;

const Color4B kBackground(0, 0, 255, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kWhite(255, 255, 255, 255);

class DrawKindsTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        scene = runScene();
        scene->addChild(engine::LayerColor::create(kBackground), -10);
    }

    engine::Sprite* centred(engine::Sprite* sprite, const Vec2& at)
    {
        EXPECT_NE(sprite, nullptr);
        sprite->setPosition(at);
        scene->addChild(sprite);
        return sprite;
    }

    engine::Scene* scene = nullptr;
};

TEST_F(DrawKindsTest, ClippedChildShowsOnlyInsideItsClip)
{
    auto* clip = engine::ClippingRectangleNode::create(engine::Rect(50, 50, 60, 40));
    clip->addChild(engine::LayerColor::create(kRed));
    scene->addChild(clip);
    engine::FrameImage image = frame();
    EXPECT_TRUE(colorNear(image.pixel(51, 51), kRed));
    EXPECT_TRUE(colorNear(image.pixel(108, 88), kRed));
    for (auto [x, y] : {std::pair{48, 70}, {112, 70}, {80, 48}, {80, 92}, {5, 5}})
        EXPECT_TRUE(colorNear(image.pixel(x, y), kBackground)) << x << "," << y;
}

TEST_F(DrawKindsTest, NestedClipsShowTheirIntersection)
{
    auto* outer = engine::ClippingRectangleNode::create(engine::Rect(50, 50, 60, 40));
    // In the outer node's space, which is moved by (30, -30): world (80..140, 20..80).
    auto* inner = engine::ClippingRectangleNode::create(engine::Rect(0, 0, 60, 60));
    inner->setPosition(30, -30);
    inner->addChild(engine::LayerColor::create(kRed, 500, 500));
    inner->getChildren()[0]->setPosition(-100, -100);
    outer->setPosition(0, 0);
    outer->addChild(inner);
    auto* wrapper = engine::Node::create();
    wrapper->addChild(outer);
    scene->addChild(wrapper);
    inner->setPosition(80, 20);
    engine::FrameImage image = frame();
    EXPECT_TRUE(colorNear(image.pixel(95, 65), kRed));
    for (auto [x, y] : {std::pair{70, 65}, {95, 85}, {95, 45}, {120, 65}})
        EXPECT_TRUE(colorNear(image.pixel(x, y), kBackground)) << x << "," << y;
}

TEST_F(DrawKindsTest, GreyScaleProgramMakesChannelsEqual)
{
    engine::Sprite* sprite =
        centred(solidSprite("orange.png", 20, 20, Color4B(240, 120, 10, 255)), Vec2(100, 75));
    sprite->setGLProgram(
        engine::GLProgramCache::getInstance()->getGLProgram(engine::GLProgram::SHADER_NAME_GRAYSCALE));
    engine::FrameImage image = frame();
    Color4B grey = image.pixel(100, 75);
    EXPECT_NEAR(grey.r, grey.g, 1);
    EXPECT_NEAR(grey.g, grey.b, 1);
    EXPECT_NEAR(grey.r, 0.299 * 240 + 0.587 * 120 + 0.114 * 10, 3);
}

TEST_F(DrawKindsTest, BlurProgramSoftensEdgesOnly)
{
    // Half red, half green: the blur mixes them along the seam and leaves the middle of each half.
    writePng("halves.png", 40, 20, [](int x, int) { return x < 20 ? kRed : kGreen; });
    engine::Sprite* sprite = centred(engine::Sprite::create("halves.png"), Vec2(100, 75));
    // A node's own copy of the program, with taps one texel apart.
    engine::GLProgram* blur =
        engine::GLProgramCache::getInstance()->getGLProgram(engine::GLProgram::SHADER_NAME_BLUR)->clone();
    blur->setUniformVec2("u_texelSize", Vec2(1.f / 40, 1.f / 20));
    sprite->setGLProgram(blur);
    engine::FrameImage image = frame();
    EXPECT_TRUE(colorNear(image.pixel(90, 75), kRed));
    EXPECT_TRUE(colorNear(image.pixel(110, 75), kGreen));
    Color4B seam = image.pixel(100, 75);
    // A quarter of the taps' weight lies on the other half.
    EXPECT_NEAR(seam.r, 64, 4);
    EXPECT_NEAR(seam.g, 191, 4);
}

TEST_F(DrawKindsTest, ProgramThatDoesNotCompileFallsBackAndIsLogged)
{
    LogCapture log;
    engine::Sprite* sprite = centred(solidSprite("white.png", 20, 20, kWhite), Vec2(100, 75));
    sprite->setGLProgram(engine::GLProgram::createWithByteArrays(
        "void main() { nonsense; }", "void main() { gl_FragColor = vec4(1.0); }", "broken"));
    engine::FrameImage image = frame();
    EXPECT_TRUE(colorNear(image.pixel(100, 75), kWhite));
    EXPECT_EQ(log.count("program [broken] does not compile"), 1u);
    frame();
    EXPECT_EQ(log.count("program [broken] does not compile"), 1u);
}

struct BlendCase
{
    const char* name;
    uint8_t opacity;
    engine::BlendFunc blend;
    Color4B expected;
};

class BlendTest : public DrawKindsTest, public ::testing::WithParamInterface<BlendCase>
{
};

TEST_P(BlendTest, SpriteOverBlueBackground)
{
    const BlendCase& c = GetParam();
    engine::Sprite* sprite = centred(solidSprite("red.png", 20, 20, kRed), Vec2(100, 75));
    sprite->setOpacity(c.opacity);
    if (c.blend != engine::BlendFunc::ALPHA_PREMULTIPLIED)
        sprite->setBlendFunc(c.blend);
    EXPECT_TRUE(colorNear(frame().pixel(100, 75), c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Opacity, BlendTest,
    ::testing::Values(
        BlendCase{"Opaque", 255, engine::BlendFunc::ALPHA_PREMULTIPLIED, Color4B(255, 0, 0, 255)},
        BlendCase{"Half", 128, engine::BlendFunc::ALPHA_PREMULTIPLIED, Color4B(128, 0, 127, 255)},
        BlendCase{"Invisible", 0, engine::BlendFunc::ALPHA_PREMULTIPLIED, kBackground},
        BlendCase{"Additive", 255, engine::BlendFunc::ADDITIVE, Color4B(255, 0, 255, 255)},
        BlendCase{"Opaque replace", 128, engine::BlendFunc::DISABLE, Color4B(128, 0, 0, 128)}),
    [](const ::testing::TestParamInfo<BlendCase>& info)
    {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(DrawKindsTest, TranslucentLayerAndCascadedOpacity)
{
    auto* parent = engine::Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    parent->addChild(engine::LayerColor::create(kRed, 50, 50));
    scene->addChild(parent);
    EXPECT_TRUE(colorNear(frame().pixel(25, 25), Color4B(128, 0, 127, 255)));
}

TEST_F(DrawKindsTest, InvisibleSubtreeAndNegativeZOrder)
{
    engine::Sprite* parent = centred(solidSprite("red.png", 40, 40, kRed), Vec2(50, 75));
    // Drawn under its parent: hidden where the parent covers it, seen beyond.
    auto* below = engine::LayerColor::create(kGreen, 60, 10);
    parent->addChild(below, -1);
    auto* hidden = engine::Node::create();
    hidden->setVisible(false);
    hidden->addChild(engine::LayerColor::create(kWhite));
    scene->addChild(hidden);
    engine::FrameImage image = frame();
    EXPECT_TRUE(colorNear(image.pixel(50, 60), kRed));
    EXPECT_TRUE(colorNear(image.pixel(85, 60), kGreen));
    EXPECT_TRUE(colorNear(image.pixel(150, 120), kBackground));
}

TEST_F(DrawKindsTest, DrawNodeShapes)
{
    auto* draw = engine::DrawNode::create();
    draw->drawSolidRect(Vec2(10, 10), Vec2(40, 30), engine::Color4F(1, 0, 0, 1));
    draw->drawDot(Vec2(100, 100), 10, engine::Color4F(0, 1, 0, 1));
    draw->drawSegment(Vec2(130, 20), Vec2(180, 20), 5, engine::Color4F(1, 1, 1, 1));
    // One pixel high: the row whose centres it passes through.
    draw->drawLine(Vec2(10, 140.5f), Vec2(190, 140.5f), engine::Color4F(1, 1, 1, 1));
    draw->drawPolygon({Vec2(60, 60), Vec2(80, 60), Vec2(80, 80), Vec2(60, 80)}, engine::Color4F(0, 0, 0, 0),
                      3, engine::Color4F(1, 0, 0, 1));
    scene->addChild(draw);
    engine::FrameImage image = frame();
    EXPECT_TRUE(colorNear(image.pixel(25, 20), kRed));
    EXPECT_TRUE(colorNear(image.pixel(45, 20), kBackground));
    EXPECT_TRUE(colorNear(image.pixel(100, 105), kGreen));
    EXPECT_TRUE(colorNear(image.pixel(100, 113), kBackground));
    EXPECT_TRUE(colorNear(image.pixel(155, 22), kWhite));
    EXPECT_TRUE(colorNear(image.pixel(127, 20), kWhite));
    EXPECT_TRUE(colorNear(image.pixel(155, 28), kBackground));
    EXPECT_TRUE(colorNear(image.pixel(100, 140), kWhite));
    EXPECT_TRUE(colorNear(image.pixel(100, 139), kBackground));
    EXPECT_TRUE(colorNear(image.pixel(100, 141), kBackground));
    // The border lies outside the unfilled square.
    EXPECT_TRUE(colorNear(image.pixel(58, 70), kRed));
    EXPECT_TRUE(colorNear(image.pixel(70, 70), kBackground));
}

TEST_F(DrawKindsTest, ProgressBarShowsItsShare)
{
    auto* bar = engine::ProgressTimer::create(solidSprite("red.png", 100, 20, kRed));
    bar->setType(engine::ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(30);
    bar->setPosition(100, 75);
    scene->addChild(bar);
    // The bar covers x 50..150; 30 % is 50..80.
    engine::FrameImage image = frame();
    EXPECT_TRUE(colorNear(image.pixel(60, 75), kRed));
    EXPECT_TRUE(colorNear(image.pixel(90, 75), kBackground));
}

TEST_F(DrawKindsTest, RadialProgressSweepsClockwiseFromTwelve)
{
    auto* timer = engine::ProgressTimer::create(solidSprite("red.png", 40, 40, kRed));
    timer->setPercentage(25);
    timer->setPosition(100, 75);
    scene->addChild(timer);
    engine::FrameImage image = frame();
    EXPECT_TRUE(colorNear(image.pixel(110, 85), kRed));
    EXPECT_TRUE(colorNear(image.pixel(90, 85), kBackground));
    EXPECT_TRUE(colorNear(image.pixel(110, 65), kBackground));
}

TEST_F(DrawKindsTest, RenderTextureKeepsWhatWasDrawnIntoIt)
{
    engine::RenderTexture* target = engine::RenderTexture::create(40, 40);
    ASSERT_NE(target, nullptr);
    auto* square = engine::LayerColor::create(kRed, 20, 20);
    target->beginWithClear(0, 1, 0, 1);
    target->visit(square);
    target->end();
    target->setPosition(100, 75);
    scene->addChild(target);
    // The target stands centred: (80..120, 55..95); the square in its lower-left quarter.
    engine::FrameImage image = frame();
    EXPECT_TRUE(colorNear(image.pixel(90, 65), kRed));
    EXPECT_TRUE(colorNear(image.pixel(110, 85), kGreen));
    EXPECT_TRUE(colorNear(image.pixel(70, 65), kBackground));

    engine::Image read;
    ASSERT_TRUE(target->newImage(read));
    // Top row first: the square is at the bottom of the image.
    auto at = [&read](int x, int y)
    {
        const uint8_t* p = read.getPixels().data() + (size_t(y) * 40 + size_t(x)) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(colorNear(at(5, 35), kRed));
    EXPECT_TRUE(colorNear(at(35, 5), kGreen));
}

TEST_F(DrawKindsTest, ContextLossRebuildsTexturesAndTellsListeners)
{
    centred(solidSprite("red.png", 20, 20, kRed), Vec2(100, 75));
    EXPECT_TRUE(colorNear(frame().pixel(100, 75), kRed));
    int recreated = 0;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        engine::kEventRendererRecreated, [&recreated](engine::EventCustom*) { ++recreated; });
    ASSERT_TRUE(backend().recreateContext());
    EXPECT_EQ(recreated, 1);
    EXPECT_TRUE(colorNear(frame().pixel(100, 75), kRed));
    EXPECT_TRUE(colorNear(frame().pixel(10, 10), kBackground));
}

TEST_F(DrawKindsTest, SpritesOfOneTextureShareDrawCalls)
{
    writePng("dot.png", 4, 4, [](int, int) { return kWhite; });
    for (int i = 0; i < 200; ++i)
        centred(engine::Sprite::create("dot.png"), Vec2(float(i % 20) * 10 + 5, float(i / 20) * 10 + 5));
    frame();
    // The background layer, then every sprite.
    EXPECT_EQ(backend().getFrameStats().drawCalls, 2);
    EXPECT_EQ(backend().getFrameStats().quads, 201);
}

TEST_F(DrawKindsTest, ChangingTextureOrBlendStartsANewDrawCall)
{
    writePng("a.png", 4, 4, [](int, int) { return kWhite; });
    writePng("b.png", 4, 4, [](int, int) { return kRed; });
    centred(engine::Sprite::create("a.png"), Vec2(10, 10));
    centred(engine::Sprite::create("a.png"), Vec2(20, 10));
    centred(engine::Sprite::create("b.png"), Vec2(30, 10));
    centred(engine::Sprite::create("b.png"), Vec2(40, 10))->setBlendFunc(engine::BlendFunc::ADDITIVE);
    centred(engine::Sprite::create("b.png"), Vec2(50, 10))->setBlendFunc(engine::BlendFunc::ADDITIVE);
    frame();
    EXPECT_EQ(backend().getFrameStats().drawCalls, 4);
}

}  // namespace
}  // namespace td::test
