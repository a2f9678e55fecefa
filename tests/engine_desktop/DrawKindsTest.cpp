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

// These colours differ by full channel steps of 255, so a check within the default tolerance of 3
// cannot take one for another.
const Color4B kBackground(0, 0, 255, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kWhite(255, 255, 255, 255);

// Each test starts with a running scene whose only child is a blue layer over the whole 200 x 150
// window. A pixel that the test's own nodes leave alone therefore reads kBackground, which is how
// the tests below prove that something was not drawn.
class DrawKindsTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        scene = runScene();
        // Local z -10 keeps the layer beneath whatever a test adds at the default order. It is
        // drawn as well, so it adds one draw call and one quad to the counts checked further down.
        scene->addChild(engine::LayerColor::create(kBackground), -10);
    }

    // The position is the sprite's centre: a 20 x 20 sprite at (100, 75) covers (90..110, 65..85).
    // The sprite is returned so that a caller can go on to set its program, opacity or blending.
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
    // The rectangle is x, y, width, height, so it spans (50..110, 50..90). The red layer would
    // fill the window, so the clip alone sets the edges, and the probes stand one or two pixels to
    // either side of them.
    auto* clip = engine::ClippingRectangleNode::create(engine::Rect(50, 50, 60, 40));
    clip->addChild(engine::LayerColor::create(kRed));
    scene->addChild(clip);
    // Drawn after the clipped subtree: not clipped.
    auto* after = engine::LayerColor::create(kGreen, 50, 30);
    // This puts the green layer at (150..200, 0..30), wholly outside the clip rectangle. It would
    // vanish if the clip stayed on after its subtree was drawn.
    after->setPosition(150, 0);
    scene->addChild(after);
    engine::FrameImage image = frame();
    expectPixels(image, {{51, 51, kRed},
                         {108, 88, kRed},
                         {48, 70, kBackground},
                         {112, 70, kBackground},
                         {80, 48, kBackground},
                         {80, 92, kBackground},
                         {5, 5, kBackground},
                         {175, 15, kGreen}});
}

// The clips share only (80..110, 50..80). Of the probes, (95, 65) lies in both; (70, 65) and (95,
// 85) lie in the outer clip only; (95, 45) and (120, 65) lie in the inner one only. A clip that
// replaced its parent's instead of narrowing it would turn the last two red.
TEST_F(DrawKindsTest, NestedClipsShowTheirIntersection)
{
    // Outer: world (50..110, 50..90). Inner, moved by (80, 20) inside the outer: world (80..140, 20..80).
    auto* outer = engine::ClippingRectangleNode::create(engine::Rect(50, 50, 60, 40));
    auto* inner = engine::ClippingRectangleNode::create(engine::Rect(0, 0, 60, 60));
    inner->setPosition(80, 20);
    auto* fill = engine::LayerColor::create(kRed, 500, 500);
    // In world coordinates the fill spans (-20..480, -80..420), more than the window, so each
    // visible edge comes from a clip and none from the fill.
    fill->setPosition(-100, -100);
    inner->addChild(fill);
    outer->addChild(inner);
    scene->addChild(outer);
    engine::FrameImage image = frame();
    expectPixels(image, {{95, 65, kRed},
                         {70, 65, kBackground},
                         {95, 85, kBackground},
                         {95, 45, kBackground},
                         {120, 65, kBackground}});
}

// The expected grey is the weighted sum 71.76 + 70.44 + 1.14, about 143. Comparing the channels
// with each other alone would also pass for a plain average, which gives about 123.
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

// The sprite covers x 80..120 with its seam at x 100. Pixel 100 is the first one on the green
// side, so a quarter of its weight comes from red: 255 / 4 is about 64 red, which leaves about 191
// green. The pixels at 90 and 110 are some ten texels from the seam, beyond the reach of the blur.
TEST_F(DrawKindsTest, BlurProgramSoftensEdgesOnly)
{
    // Half red, half green: the blur mixes them along the seam and leaves the middle of each half.
    writePng("halves.png", 40, 20, [](int x, int) { return x < 20 ? kRed : kGreen; });
    engine::Sprite* sprite = centred(engine::Sprite::create("halves.png"), Vec2(100, 75));
    // A node's own copy of the program, with taps one texel apart.
    engine::GLProgram* blur =
        engine::GLProgramCache::getInstance()->getGLProgram(engine::GLProgram::SHADER_NAME_BLUR)->clone();
    // Texture coordinates run from 0 to 1, so one texel of the 40 x 20 image is 1/40 across and
    // 1/20 up. These values must follow the image size if it changes.
    blur->setUniformVec2("u_texelSize", Vec2(1.f / 40, 1.f / 20));
    sprite->setGLProgram(blur);
    engine::FrameImage image = frame();
    expectPixels(image, {{90, 75, kRed}, {110, 75, kGreen}});
    Color4B seam = image.pixel(100, 75);
    // A quarter of the taps' weight lies on the other half.
    EXPECT_NEAR(seam.r, 64, 4);
    EXPECT_NEAR(seam.g, 191, 4);
}

// The vertex source is the broken half. The sprite must still appear in its own colour, and the
// count must stay at 1 after another frame: the failure is reported once for the program, not at
// each draw.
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

// One row of the blending table: a red sprite of this opacity and blend function, and the colour
// it must leave over the opaque blue background.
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
    // ALPHA_PREMULTIPLIED rows leave the blend function unset, so they also check that a sprite
    // made from a PNG starts out with that blending.
    if (c.blend != engine::BlendFunc::ALPHA_PREMULTIPLIED)
        sprite->setBlendFunc(c.blend);
    EXPECT_TRUE(colorNear(frame().pixel(100, 75), c.expected));
}

// Half: red is scaled to 128 and blue keeps 255 - 128 = 127. Additive: the source is added to the
// blue, giving (255, 0, 255). Opaque replace: DISABLE writes the source over the target unmixed,
// so the premultiplied (128, 0, 0) arrives together with its alpha of 128 and no blue is left.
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
        // GoogleTest accepts only letters, digits and underscores in these names, so "Opaque
        // replace" becomes "Opaque_replace". The names must also stay distinct within the suite.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(DrawKindsTest, TranslucentLayerAndCascadedOpacity)
{
    // The plain node draws nothing itself. Its opacity of 128 reaches the opaque red child only
    // through the cascade, with the same result as the Half row above.
    auto* parent = engine::Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    parent->addChild(engine::LayerColor::create(kRed, 50, 50));
    scene->addChild(parent);
    EXPECT_TRUE(colorNear(frame().pixel(25, 25), Color4B(128, 0, 127, 255)));
}

TEST_F(DrawKindsTest, InvisibleSubtreeAndNegativeZOrder)
{
    // The parent covers (30..70, 55..95). A child's position counts from the parent's lower-left
    // corner, so the green strip lies at (30..90, 55..65): at x 50 both overlap and red wins, at x
    // 85 only green is there.
    engine::Sprite* parent = centred(solidSprite("red.png", 40, 40, kRed), Vec2(50, 75));
    // Drawn under its parent: hidden where the parent covers it, seen beyond.
    auto* below = engine::LayerColor::create(kGreen, 60, 10);
    parent->addChild(below, -1);
    auto* hidden = engine::Node::create();
    // Visibility is set on the holder, not on the white layer. That layer would cover the whole
    // window, and as a later child of the scene it would turn all three probes white if it were
    // drawn.
    hidden->setVisible(false);
    hidden->addChild(engine::LayerColor::create(kWhite));
    scene->addChild(hidden);
    engine::FrameImage image = frame();
    expectPixels(image, {{50, 60, kRed}, {85, 60, kGreen}, {150, 120, kBackground}});
}

TEST_F(DrawKindsTest, DrawNodeShapes)
{
    auto* draw = engine::DrawNode::create();
    draw->drawSolidRect(Vec2(10, 10), Vec2(40, 30), engine::Color4F(1, 0, 0, 1));
    // The third argument is a radius: the dot reaches from y 90 to 110, so 105 is inside and 113
    // outside.
    draw->drawDot(Vec2(100, 100), 10, engine::Color4F(0, 1, 0, 1));
    // The 5 is half the thickness, so the segment spans y 15..25. It also extends past its end
    // points, which the probe at x 127, three pixels before the start, checks.
    draw->drawSegment(Vec2(130, 20), Vec2(180, 20), 5, engine::Color4F(1, 1, 1, 1));
    // One pixel high: the row whose centres it passes through.
    draw->drawLine(Vec2(10, 140.5f), Vec2(190, 140.5f), engine::Color4F(1, 1, 1, 1));
    // The fill has alpha 0, so the inside must still show the background while the border is drawn
    // in red.
    draw->drawPolygon({Vec2(60, 60), Vec2(80, 60), Vec2(80, 80), Vec2(60, 80)}, engine::Color4F(0, 0, 0, 0),
                      3, engine::Color4F(1, 0, 0, 1));
    scene->addChild(draw);
    engine::FrameImage image = frame();
    expectPixels(image, {{25, 20, kRed},
                         {45, 20, kBackground},
                         {100, 105, kGreen},
                         {100, 113, kBackground},
                         {155, 22, kWhite},
                         {127, 20, kWhite},
                         {155, 28, kBackground},
                         {100, 140, kWhite},
                         {100, 139, kBackground},
                         {100, 141, kBackground}});
    // The border lies outside the unfilled square.
    expectPixels(image, {{58, 70, kRed}, {70, 70, kBackground}});
}

// The midpoint's x of 0 pins the bar to its left edge, and the change rate (1, 0) lets only the
// width follow the percentage, with the height staying full.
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
    expectPixels(image, {{60, 75, kRed}, {90, 75, kBackground}});
}

// A quarter turn clockwise from twelve fills only the upper-right quarter of (80..120, 55..95).
// The upper-left probe would be red if the sweep ran the other way, the lower-right one if it
// began at three o'clock. No type is set, so this also relies on radial being the default.
TEST_F(DrawKindsTest, RadialProgressSweepsClockwiseFromTwelve)
{
    auto* timer = engine::ProgressTimer::create(solidSprite("red.png", 40, 40, kRed));
    timer->setPercentage(25);
    timer->setPosition(100, 75);
    scene->addChild(timer);
    engine::FrameImage image = frame();
    expectPixels(image, {{110, 85, kRed}, {90, 85, kBackground}, {110, 65, kBackground}});
}

TEST_F(DrawKindsTest, RenderTextureKeepsWhatWasDrawnIntoIt)
{
    engine::RenderTexture* target = engine::RenderTexture::create(40, 40);
    ASSERT_NE(target, nullptr);
    auto* square = engine::LayerColor::create(kRed, 20, 20);
    // What is visited between beginWithClear() and end() goes into the texture. The square is
    // never added to the scene, so its red can reach the frame only by way of the target.
    target->beginWithClear(0, 1, 0, 1);
    target->visit(square);
    target->end();
    target->setPosition(100, 75);
    scene->addChild(target);
    // The target stands centred: (80..120, 55..95); the square in its lower-left quarter.
    engine::FrameImage image = frame();
    expectPixels(image, {{90, 65, kRed}, {110, 85, kGreen}, {70, 65, kBackground}});

    engine::Image read;
    ASSERT_TRUE(target->newImage(read));
    // Top row first: the square is at the bottom of the image.
    auto at = [&read](int x, int y)
    {
        // Four bytes a pixel and 40 pixels a row, the target's width: (5, 35) starts at byte (35 *
        // 40 + 5) * 4 = 5620. Row 35 from the top is row 4 from the bottom, within the 20 pixel
        // square.
        const uint8_t* p = read.getPixels().data() + (size_t(y) * 40 + size_t(x)) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(colorNear(at(5, 35), kRed));
    EXPECT_TRUE(colorNear(at(35, 5), kGreen));
}

// The first check makes sure the texture has been drawn, and so is in use, before the context
// goes. Afterwards the same sprite must look the same without the test loading anything again.
TEST_F(DrawKindsTest, ContextLossRebuildsTexturesAndTellsListeners)
{
    centred(solidSprite("red.png", 20, 20, kRed), Vec2(100, 75));
    EXPECT_TRUE(colorNear(frame().pixel(100, 75), kRed));
    int recreated = 0;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        engine::kEventRendererRecreated, [&recreated](engine::EventCustom*) { ++recreated; });
    ASSERT_TRUE(backend().recreateContext());
    // The count is read straight after the call, so the event has to be sent before
    // recreateContext() returns, and just once.
    EXPECT_EQ(recreated, 1);
    EXPECT_TRUE(colorNear(frame().pixel(100, 75), kRed));
    EXPECT_TRUE(colorNear(frame().pixel(10, 10), kBackground));
}

// The sprites stand in 20 columns and 10 rows, 10 units apart and 4 wide. They share texture and
// blending, so all 200 fit one draw call. The counts are for a single drawing of the scene, not a
// sum over frames.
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

// The four calls are the background, the two a sprites, the plain b, and the two additive b
// sprites. The same texture with another blend function cannot share a call, but neighbours that
// agree in both do.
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

// Units and bars are added in turn, so batching neighbours alone would take 41 draw calls. A unit
// spans 3 units either side of its centre and its bar begins 7 above that centre, so nothing
// overlaps and the pieces can be gathered by texture: background, units, bars.
TEST_F(DrawKindsTest, SpritesApartBatchAcrossTextureChanges)
{
    writePng("unit.png", 6, 6, [](int, int) { return kWhite; });
    writePng("bar.png", 6, 2, [](int, int) { return kRed; });
    // Each unit with its bar above it, from another texture: bars and units never overlap.
    for (int i = 0; i < 20; ++i)
    {
        Vec2 at(float(i % 10) * 20 + 10, float(i / 10) * 40 + 20);
        centred(engine::Sprite::create("unit.png"), at);
        centred(engine::Sprite::create("bar.png"), at + Vec2(0, 8));
    }
    engine::FrameImage image = frame();
    EXPECT_EQ(backend().getFrameStats().drawCalls, 3);
    EXPECT_EQ(backend().getFrameStats().textureBinds, 3);
    expectPixels(image, {{10, 20, kWhite}, {10, 28, kRed}, {190, 60, kWhite}, {190, 68, kRed}});
}

TEST_F(DrawKindsTest, OverlappingSpritesOfTwoTexturesKeepTheirOrder)
{
    writePng("a.png", 10, 10, [](int, int) { return kWhite; });
    writePng("b.png", 10, 10, [](int, int) { return kRed; });
    centred(engine::Sprite::create("a.png"), Vec2(50, 50));
    centred(engine::Sprite::create("b.png"), Vec2(54, 50));
    centred(engine::Sprite::create("a.png"), Vec2(58, 50));
    centred(engine::Sprite::create("b.png"), Vec2(120, 50));
    engine::FrameImage image = frame();
    // a, then both b (the far one joins the first), then the last a over the first b.
    EXPECT_EQ(backend().getFrameStats().drawCalls, 4);
    expectPixels(image, {{47, 50, kWhite}, {52, 50, kRed}, {56, 50, kWhite}, {120, 50, kRed}});
}

TEST_F(DrawKindsTest, ATextureChangeCostsABindAndADraw)
{
    writePng("a.png", 4, 4, [](int, int) { return kWhite; });
    writePng("b.png", 4, 4, [](int, int) { return kRed; });
    writePng("c.png", 4, 4, [](int, int) { return kGreen; });
    for (int i = 0; i < 100; ++i)
        centred(engine::Sprite::create(i % 2 ? "a.png" : "b.png"),
                Vec2(float(i % 20) * 10 + 5, float(i / 20) * 10 + 5));
    frame();
    // Copied by value, because the next frame() replaces the statistics and the last check needs
    // the old ones. The later reference is fine, as no frame follows it.
    const engine::GLRenderer::FrameStats two = backend().getFrameStats();
    EXPECT_EQ(two.drawCalls, 3);
    EXPECT_EQ(two.textureBinds, 3);
    // The new row at y 120 is clear of the others, which end near y 47, so c.png adds exactly one
    // group. The difference of 2 GL calls is then its bind and its draw; the ten extra quads must
    // not cost a call of their own.
    for (int i = 0; i < 10; ++i)
        centred(engine::Sprite::create("c.png"), Vec2(float(i) * 10 + 5, 120));
    frame();
    const engine::GLRenderer::FrameStats& three = backend().getFrameStats();
    EXPECT_EQ(three.drawCalls, 4);
    EXPECT_EQ(three.textureBinds, 4);
    // Program, blend function and projection stay as the sprites before left them.
    EXPECT_EQ(three.glCalls - two.glCalls, 2);
}

}  // namespace
}  // namespace td::test
