/*
 * Checks how a sprite turns a texture, a rectangle or a named frame into the quad it draws: corner
 * positions inside its content size, and texture coordinates that allow for trimming, rotation and
 * flipping. Frames come from sheet2.plist, which the fixture loads into the shared frame cache
 * before each test, while plain images go through the texture cache. The remaining tests cover
 * what follows the texture or can be set per sprite: blending, the colour stored in the quad and
 * the shader program.
 */
#include <gtest/gtest.h>

#include "engine/node/NodeVisitor.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/Image.h"
#include "engine/texture/TextureCache.h"
#include "tests/engine_media/MediaTest.h"
#include "tests/engine_media/SheetFixtures.h"

using engine::BlendFunc;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::SpriteFrameCache;
using engine::Vec2;

namespace td::test
{
namespace
{

// The sheet is loaded here, not in the tests, so its frames can be used by name at once. The
// ASSERT ends the set-up if loading fails, and the test body then does not run on missing frames.
class SpriteTest : public MediaTest
{
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        writePng("sheet.png", 64, 64);
        writeText("sheet2.plist", sheetFormat2());
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet2.plist"));
    }

    // Two opposite corners are enough for the positions, because the quad stays an upright
    // rectangle. The texture coordinates are passed for all four corners, since rotation and
    // flipping reassign them in ways two corners would not reveal.
    static void expectQuad(const Sprite& s, Vec2 bl, Vec2 tr, Vec2 uvBl, Vec2 uvBr, Vec2 uvTl, Vec2 uvTr)
    {
        const engine::TexturedQuad& q = s.getQuad();
        EXPECT_TRUE(q.bl.position.equals(bl)) << q.bl.position.x << "," << q.bl.position.y;
        EXPECT_TRUE(q.tr.position.equals(tr)) << q.tr.position.x << "," << q.tr.position.y;
        EXPECT_TRUE(q.br.position.equals(Vec2(tr.x, bl.y)));
        EXPECT_TRUE(q.tl.position.equals(Vec2(bl.x, tr.y)));
        EXPECT_TRUE(q.bl.texCoord.equals(uvBl)) << q.bl.texCoord.x << "," << q.bl.texCoord.y;
        EXPECT_TRUE(q.br.texCoord.equals(uvBr)) << q.br.texCoord.x << "," << q.br.texCoord.y;
        EXPECT_TRUE(q.tl.texCoord.equals(uvTl)) << q.tl.texCoord.x << "," << q.tl.texCoord.y;
        EXPECT_TRUE(q.tr.texCoord.equals(uvTr)) << q.tr.texCoord.x << "," << q.tr.texCoord.y;
    }
};

// One sheet pixel in texture coordinates. It fits only the 64-pixel-wide and 64-pixel-high
// sheet.png; the tests with smaller images write their fractions out.
constexpr float px = 1.f / 64.f;

TEST_F(SpriteTest, AWholeImageSprite)
{
    writePng("a.png", 8, 4);
    Sprite* sprite = Sprite::create("a.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 8, 4));
    // Positions grow upwards but texture rows grow downwards, so the bottom corners carry v = 1
    // and the top corners v = 0.
    expectQuad(*sprite, Vec2(0, 0), Vec2(8, 4), Vec2(0, 1), Vec2(1, 1), Vec2(0, 0), Vec2(1, 0));
}

TEST_F(SpriteTest, TrimmedFrameSitsInsideItsSourceSize)
{
    Sprite* sprite = Sprite::createWithSpriteFrameName("trimmed.png");
    ASSERT_NE(sprite, nullptr);
    // 10 x 6 of a 20 x 12 source, centre moved by (2, -1): left margin 5 + 2, bottom margin 3 - 1.
    EXPECT_EQ(sprite->getContentSize(), Size(20, 12));
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(7, 2));
    // The quad covers just the trimmed pixels: 7 + 10 = 17 and 2 + 6 = 8, not the full 20 x 12
    // content size.
    expectQuad(*sprite, Vec2(7, 2), Vec2(17, 8), Vec2(16 * px, 6 * px), Vec2(26 * px, 6 * px),
               Vec2(16 * px, 0), Vec2(26 * px, 0));
    // Flipping mirrors the image within its source size, so the margins change sides as well. The
    // right margin, 20 - 17 = 3, becomes the left one, and the u values swap while y and v stay as
    // they were.
    sprite->setFlippedX(true);
    EXPECT_EQ(sprite->getOffsetPosition(), Vec2(3, 2));
    expectQuad(*sprite, Vec2(3, 2), Vec2(13, 8), Vec2(26 * px, 6 * px), Vec2(16 * px, 6 * px),
               Vec2(26 * px, 0), Vec2(16 * px, 0));
}

TEST_F(SpriteTest, RotatedFrameMapsCornersThroughTheTurnedRegion)
{
    Sprite* sprite = Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(12, 20));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    // The 12 x 20 image stands as 20 x 12 pixels at (0, 16), turned clockwise: the sprite's left edge is
    // the region's top row.
    float l = 0, r = 20 * px, t = 16 * px, b = 28 * px;
    // The bottom edge of the sprite runs down the region's left column, which is why bottom-left
    // and bottom-right share u = l and differ in v.
    expectQuad(*sprite, Vec2(0, 0), Vec2(12, 20), Vec2(l, t), Vec2(l, b), Vec2(r, t), Vec2(r, b));
    // Because the sprite's horizontal axis lies along v in a rotated region, a horizontal flip
    // swaps t and b, not l and r.
    sprite->setFlippedX(true);
    expectQuad(*sprite, Vec2(0, 0), Vec2(12, 20), Vec2(l, b), Vec2(l, t), Vec2(r, b), Vec2(r, t));
    // Switched off first so that the vertical flip is seen alone; it swaps l and r, the sprite's
    // vertical axis lying along u.
    sprite->setFlippedX(false);
    sprite->setFlippedY(true);
    expectQuad(*sprite, Vec2(0, 0), Vec2(12, 20), Vec2(r, t), Vec2(r, b), Vec2(l, t), Vec2(l, b));
}

TEST_F(SpriteTest, SpriteFrameRoundTrip)
{
    auto* frames = SpriteFrameCache::getInstance();
    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->getSpriteFrameByName("plain.png")));
    sprite->setSpriteFrame("trimmed.png");
    EXPECT_FALSE(sprite->isFrameDisplayed(frames->getSpriteFrameByName("plain.png")));
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->getSpriteFrameByName("trimmed.png")));
    engine::SpriteFrame* now = sprite->getSpriteFrame();
    EXPECT_TRUE(now->isEqual(*frames->getSpriteFrameByName("trimmed.png")));
    // getSpriteFrame() answers with a frame equal in value to the cached one but not the same
    // object. To ask which frame is shown, use isFrameDisplayed() or isEqual(), never a pointer
    // comparison.
    EXPECT_NE(now, frames->getSpriteFrameByName("trimmed.png"));

    LogCapture log;
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothere.png"), nullptr);
    sprite->setSpriteFrame("nothere.png");
    // One message from the failed create and one from the failed setSpriteFrame.
    EXPECT_EQ(log.count("Sprite: no sprite frame named [nothere.png]"), 2u);
    // An unknown name leaves the sprite showing its previous frame.
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->getSpriteFrameByName("trimmed.png")));
}

// The sprite picks its blend function from the texture's premultiplied flag each time the texture
// changes, until a caller sets one.
TEST_F(SpriteTest, BlendFollowsPremultiplicationUnlessSet)
{
    writePng("alpha.png", 2, 2, 4);
    writeJpeg("opaque.jpg", 2, 2);
    Sprite* sprite = Sprite::create("alpha.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    sprite->setTexture("opaque.jpg");
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    sprite->setBlendFunc(BlendFunc::ADDITIVE);
    // alpha.png would choose ALPHA_PREMULTIPLIED, as it did above, but the explicit ADDITIVE now
    // outlasts texture changes.
    sprite->setTexture("alpha.png");
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ADDITIVE);
}

TEST_F(SpriteTest, QuadColourCarriesOpacityIntoPremultipliedColour)
{
    writePng("alpha.png", 2, 2, 4);
    writeJpeg("opaque.jpg", 2, 2);
    Sprite* premultiplied = Sprite::create("alpha.png");
    Sprite* straight = Sprite::create("opaque.jpg");
    for (Sprite* s : {premultiplied, straight})
    {
        s->setColor(engine::Color3B(200, 100, 50));
        s->setOpacity(128);
    }
    // With premultiplied pixels the colour must be scaled by the opacity too: 200 * 128 / 255 =
    // 100, 100 gives 50 and 50 gives 25. For straight alpha it stays unscaled, as blending applies
    // the alpha.
    EXPECT_EQ(premultiplied->getQuadColor(), engine::Color4B(100, 50, 25, 128));
    EXPECT_EQ(straight->getQuadColor(), engine::Color4B(200, 100, 50, 128));
}

TEST_F(SpriteTest, ProgramDefaultsToTheCachesAndCanBeSetPerNode)
{
    Sprite* sprite = Sprite::create();
    auto* programs = engine::GLProgramCache::getInstance();
    EXPECT_EQ(sprite->getGLProgram(), programs->getDefaultProgram());
    EXPECT_FALSE(sprite->hasOwnGLProgram());
    sprite->setGLProgram(programs->getGLProgram("grayscale"));
    EXPECT_EQ(sprite->getGLProgram()->getName(), "grayscale");
    // Null does not leave the sprite without a program; it drops the sprite's own choice and goes
    // back to the cache's default.
    sprite->setGLProgram(nullptr);
    EXPECT_EQ(sprite->getGLProgram(), programs->getDefaultProgram());
}

TEST_F(SpriteTest, EmptySpriteAndSubRectangles)
{
    Sprite* empty = Sprite::create();
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), Size());
    writePng("a.png", 8, 8);
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("a.png");
    Sprite* part = Sprite::createWithTexture(texture, Rect(2, 4, 4, 2));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(4, 2));
    // In the 8 x 8 texture x runs from 2 to 6, giving u 0.25 to 0.75, and y from 4 to 6, giving v
    // 0.5 at the top and 0.75 at the bottom.
    expectQuad(*part, Vec2(0, 0), Vec2(4, 2), Vec2(0.25f, 0.75f), Vec2(0.75f, 0.75f), Vec2(0.25f, 0.5f),
               Vec2(0.75f, 0.5f));
    // The third argument is the untrimmed size. The 2 x 2 region is centred in it, leaving (6 - 2)
    // / 2 = 2 on each side.
    part->setTextureRect(Rect(0, 0, 2, 2), false, Size(6, 6));
    EXPECT_EQ(part->getContentSize(), Size(6, 6));
    EXPECT_EQ(part->getOffsetPosition(), Vec2(2, 2));
}

TEST_F(SpriteTest, VisitorSeesASprite)
{
    // Overrides just the sprite callback, so the count rises only if accept() dispatches on the
    // node's real type.
    struct Seen : engine::NodeVisitor
    {
        int sprites = 0;
        void visitSprite(Sprite&) override { ++sprites; }
    } seen;
    Sprite::create()->accept(seen);
    EXPECT_EQ(seen.sprites, 1);
}

}  // namespace
}  // namespace td::test
