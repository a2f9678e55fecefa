/*
 * Checks the shapes a ProgressTimer builds for a given percentage, without drawing them. The tests
 * set type, midpoint, change rate and direction, then compare the vertices of the radial fan or
 * the bar quads with points worked out by hand. Positions are in the sprite's own units with y
 * upwards, while texture coordinates have v = 0 at the top. The last tests cover a frame stored
 * turned in its sheet, and colour and visitor calls.
 */
#include <gtest/gtest.h>

#include "engine/node/NodeVisitor.h"
#include "engine/sprite/ProgressTimer.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "tests/engine_media/MediaTest.h"
#include "tests/engine_media/SheetFixtures.h"

using engine::ProgressTimer;
using engine::Sprite;
using engine::Vec2;

namespace td::test
{
namespace
{

// The bar is 10 wide and 20 high, so a mix-up of the two axes gives wrong numbers in the tests.
class ProgressTimerTest : public MediaTest
{
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        writePng("bar.png", 10, 20);
        timer = ProgressTimer::create(Sprite::create("bar.png"));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(timer, nullptr);
    }

    // Drops the texture coordinates, so that a whole fan can be compared as a list of points.
    static std::vector<Vec2> positions(const std::vector<engine::TexturedVertex>& fan)
    {
        std::vector<Vec2> out;
        for (const auto& v : fan)
            out.push_back(v.position);
        return out;
    }
    static void expectPoints(const std::vector<Vec2>& got, const std::vector<Vec2>& want)
    {
        // The fatal check leaves this helper when the counts differ, which keeps the loop from
        // indexing past the end of want. The calling test goes on.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(got[i].equals(want[i], 1e-3f)) << "point " << i << ": " << got[i].x << "," << got[i].y
                                                       << " want " << want[i].x << "," << want[i].y;
    }

    ProgressTimer* timer = nullptr;
};

TEST_F(ProgressTimerTest, DefaultsAndClamping)
{
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::RADIAL);
    EXPECT_EQ(timer->getContentSize(), engine::Size(10, 20));
    EXPECT_EQ(timer->getMidpoint(), Vec2(0.5f, 0.5f));
    // Out-of-range values are clamped, not refused: percentages to 0..100, and each component of
    // midpoint and change rate to 0..1.
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100.f);
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0.f);
    timer->setMidpoint(Vec2(-1, 2));
    EXPECT_EQ(timer->getMidpoint(), Vec2(0, 1));
    timer->setBarChangeRate(Vec2(3, -1));
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(1, 0));

    // A timer without a sprite is valid. It has no geometry at any percentage shown here, and
    // takes its size when a sprite is set later.
    ProgressTimer* bare = ProgressTimer::create(nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getSprite(), nullptr);
    bare->setPercentage(50);
    EXPECT_TRUE(bare->getRadialFan().empty());
    EXPECT_TRUE(bare->getBarQuads().empty());
    bare->setSprite(Sprite::create("bar.png"));
    EXPECT_EQ(bare->getContentSize(), engine::Size(10, 20));
}

TEST_F(ProgressTimerTest, HorizontalBarAtZeroHalfAndFull)
{
    timer->setType(ProgressTimer::Type::BAR);
    // Midpoint x = 0 holds the left edge in place, and the rate (1, 0) lets the width shrink while
    // the height stays full.
    timer->setMidpoint(Vec2(0, 0.5f));
    timer->setBarChangeRate(Vec2(1, 0));
    struct Case
    {
        float percent;
        size_t quads;
        float right;
    } cases[] = {{0, 0, 0}, {50, 1, 5}, {100, 1, 10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.percent);
        timer->setPercentage(c.percent);
        auto quads = timer->getBarQuads();
        ASSERT_EQ(quads.size(), c.quads);
        // At 0 percent there is no quad at all, so there is nothing to index.
        if (c.quads == 0)
            continue;
        EXPECT_TRUE(quads[0].bl.position.equals(Vec2(0, 0)));
        EXPECT_TRUE(quads[0].tr.position.equals(Vec2(c.right, 20)));
        EXPECT_TRUE(quads[0].bl.texCoord.equals(Vec2(0, 1)));
        // The picture is uncovered, not squeezed: at 50 percent the right edge is at 5 and u is 5
        // / 10.
        EXPECT_TRUE(quads[0].tr.texCoord.equals(Vec2(c.right / 10, 0)));
    }
}

TEST_F(ProgressTimerTest, CentredBarGrowsBothWaysAndReversedShowsTheRest)
{
    timer->setType(ProgressTimer::Type::BAR);
    // Midpoint and change rate are still the defaults here, and both axes shrink around the
    // centre. Half of 10 x 20 is 5 x 10, which leaves 2.5 free at the sides and 5 above and below.
    timer->setPercentage(50);
    auto quads = timer->getBarQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_TRUE(quads[0].bl.position.equals(Vec2(2.5f, 5)));
    EXPECT_TRUE(quads[0].tr.position.equals(Vec2(7.5f, 15)));

    timer->setMidpoint(Vec2(0, 0.5f));
    timer->setBarChangeRate(Vec2(1, 0));
    // Unreversed, 30 percent would cover x from 0 to 3. Reversed, the quad starts at that cut and
    // runs to 10.
    timer->setPercentage(30);
    timer->setReverseDirection(true);
    quads = timer->getBarQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_TRUE(quads[0].bl.position.equals(Vec2(3, 0)));
    EXPECT_TRUE(quads[0].tr.position.equals(Vec2(10, 20)));
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelve)
{
    // A fan starts with the midpoint, then the edge point where the sweep begins, the corners it
    // passes and the edge point where it ends. At 25 percent that end is (10, 10), at three
    // o'clock. The full circle comes back to (5, 20), so this point appears twice. Reversed, the
    // wedge lies on the other side of twelve, but its points are still listed clockwise: 25
    // percent runs from nine o'clock up to twelve.
    struct Case
    {
        float percent;
        bool reverse;
        std::vector<Vec2> fan;
    } cases[] = {
        {0, false, {}},
        {25, false, {{5, 10}, {5, 20}, {10, 20}, {10, 10}}},
        {50, false, {{5, 10}, {5, 20}, {10, 20}, {10, 0}, {5, 0}}},
        {100, false, {{5, 10}, {5, 20}, {10, 20}, {10, 0}, {0, 0}, {0, 20}, {5, 20}}},
        {25, true, {{5, 10}, {0, 10}, {0, 20}, {5, 20}}},
        {50, true, {{5, 10}, {5, 0}, {0, 0}, {0, 20}, {5, 20}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.percent << (c.reverse ? " reversed" : ""));
        timer->setPercentage(c.percent);
        timer->setReverseDirection(c.reverse);
        expectPoints(positions(timer->getRadialFan()), c.fan);
    }
    timer->setReverseDirection(false);
    timer->setPercentage(50);
    auto fan = timer->getRadialFan();
    EXPECT_TRUE(fan[0].texCoord.equals(Vec2(0.5f, 0.5f)));
    EXPECT_TRUE(fan[1].texCoord.equals(Vec2(0.5f, 0)));
    // Point 3 is the bottom-right corner (10, 0), hence u = 1 and v = 1.
    EXPECT_TRUE(fan[3].texCoord.equals(Vec2(1, 1)));
}

TEST_F(ProgressTimerTest, RadialAroundAnOffCentreMidpoint)
{
    timer->setMidpoint(Vec2(0, 0));
    timer->setPercentage(25);
    // From the bottom-left corner a quarter turn goes from straight up to straight right.
    expectPoints(positions(timer->getRadialFan()), {{0, 0}, {0, 20}, {10, 20}, {10, 0}});
}

TEST_F(ProgressTimerTest, GeometryFollowsARotatedFrame)
{
    // The sheet names this picture as its texture, so it is written before the frames are loaded.
    writePng("sheet.png", 64, 64);
    writeText("sheet2.plist", sheetFormat2());
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet2.plist"));
    timer->setSprite(Sprite::createWithSpriteFrameName("turned.png"));
    timer->setType(ProgressTimer::Type::BAR);
    // Midpoint y = 0 with the rate (0, 1) makes the bar grow from the bottom: half of 20 is 10.
    timer->setMidpoint(Vec2(0, 0));
    timer->setBarChangeRate(Vec2(0, 1));
    timer->setPercentage(50);
    auto quads = timer->getBarQuads();
    ASSERT_EQ(quads.size(), 1u);
    // The lower half of the 12 x 20 frame; in the turned region that is its left half.
    EXPECT_TRUE(quads[0].tr.position.equals(Vec2(12, 10)));
    // The turned frame covers x 0 to 20 and y 16 to 28 of the sheet. Going up the sprite moves
    // along the sheet's x, and going right moves down its y, so the top corners have u = 10 / 64
    // and the right one has v = 28 / 64.
    EXPECT_TRUE(quads[0].bl.texCoord.equals(Vec2(0, 16.f / 64)));
    EXPECT_TRUE(quads[0].tl.texCoord.equals(Vec2(10.f / 64, 16.f / 64)));
    EXPECT_TRUE(quads[0].tr.texCoord.equals(Vec2(10.f / 64, 28.f / 64)));
}

TEST_F(ProgressTimerTest, ColourGoesToTheSpriteToo)
{
    timer->setColor(engine::Color3B(10, 20, 30));
    timer->setOpacity(255);
    EXPECT_EQ(timer->getSprite()->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(timer->getVertexColor(), engine::Color4B(10, 20, 30, 255));
    // Counts calls of the timer's own visitor method, which shows that accept() does not pass the
    // timer off as a plain node.
    struct Seen : engine::NodeVisitor
    {
        int timers = 0;
        void visitProgressTimer(ProgressTimer&) override { ++timers; }
    } seen;
    timer->accept(seen);
    EXPECT_EQ(seen.timers, 1);
}

}  // namespace
}  // namespace td::test
