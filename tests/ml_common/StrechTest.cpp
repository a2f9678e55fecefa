/*
 * Checks how a Strech rule is read from text and how strechNode applies it to a node. A rule holds
 * a target box, a mode and limits for each axis. The box divided by the node's content size gives
 * one factor per axis, the mode chooses which factors are used, and the limits then bound the
 * result. A node that is also a StrechKeeper is handed the applied rule.
 */
#include <gtest/gtest.h>

#include "engine/node/Node.h"
#include "ml/Strech.h"
#include "ml/StrechKeeper.h"
#include "tests/support/TestSupport.h"

using engine::Node;
using engine::Size;

namespace
{

class StrechTest : public td::test::EngineTest
{
protected:
    // A 100 x 50 node with the given scales.
    Node* makeNode(float scaleX = 1.f, float scaleY = 1.f)
    {
        Node* node = Node::create();
        node->setContentSize(Size(100, 50));
        node->setScale(scaleX, scaleY);
        return node;
    }
    static Strech rule(Strech::Mode mode, Size size)
    {
        // The limits keep their defaults, so a test sees the effect of mode and size alone.
        Strech s;
        s.mode = mode;
        s.size = size;
        return s;
    }
};

TEST_F(StrechTest, ModeNames)
{
    const std::pair<const char*, Strech::Mode> cases[] = {
        {"min", Strech::Mode::min}, {"max", Strech::Mode::max}, {"x", Strech::Mode::x},
        {"y", Strech::Mode::y},     {"xy", Strech::Mode::xy},   {"", Strech::Mode::none},
    };
    for (const auto& [text, mode] : cases)
        EXPECT_EQ(strToStrechMode(text), mode) << text;
    // The capture starts after the valid names, so the message found belongs to "XY": mode names
    // are case sensitive.
    td::test::LogCapture log;
    EXPECT_EQ(strTo<Strech::Mode>("XY"), Strech::Mode::none);
    EXPECT_TRUE(log.contains("[XY]"));
}

TEST_F(StrechTest, ParsesSizeModeAndLimits)
{
    struct Case
    {
        const char* text;
        Strech::Mode mode;
        Size size;
        float maxX, maxY, minX, minY;
    };
    // The form is size, colon, mode, then optional limits in brackets, where -1 means no limit.
    // The size may hold a colon itself, as in "frame:1x0.5:x". "max" and "min" set both axes and
    // win over the single-axis keys even when those come later: "max:4,maxx:2" gives 4 and 4. The
    // key for the upper y limit is "maxu". A missing closing bracket is tolerated.
    const Case cases[] = {
        {"200x100:min[max:1.5]", Strech::Mode::min, {200, 100}, 1.5f, 1.5f, -1, -1},
        {"200x100:xy", Strech::Mode::xy, {200, 100}, -1, -1, -1, -1},
        {"frame:1x0.5:x", Strech::Mode::x, {1024, 384}, -1, -1, -1, -1},
        {"10x10:y[maxx:2,maxu:3,minx:0.5,miny:0.25]", Strech::Mode::y, {10, 10}, 2, 3, 0.5f, 0.25f},
        {"10x10:max[max:4,maxx:2,min:1,miny:0.5]", Strech::Mode::max, {10, 10}, 4, 4, 1, 1},
        {"10x10:min[min:0.5", Strech::Mode::min, {10, 10}, -1, -1, 0.5f, 0.5f},
        {"", Strech::Mode::none, {0, 0}, -1, -1, -1, -1},
    };
    for (const Case& c : cases)
    {
        Strech s = strTo<Strech>(c.text);
        EXPECT_EQ(s.mode, c.mode) << c.text;
        EXPECT_TRUE(s.size.equals(c.size)) << c.text;
        EXPECT_FLOAT_EQ(s.maxScaleX, c.maxX) << c.text;
        EXPECT_FLOAT_EQ(s.maxScaleY, c.maxY) << c.text;
        EXPECT_FLOAT_EQ(s.minScaleX, c.minX) << c.text;
        EXPECT_FLOAT_EQ(s.minScaleY, c.minY) << c.text;
    }
}

TEST_F(StrechTest, MissingModeOrUnknownLimitIsLogged)
{
    td::test::LogCapture log;
    // Without a mode the size is dropped as well, whereas an unknown mode below keeps it.
    Strech noMode = strToStrech("200x100");
    EXPECT_EQ(noMode.mode, Strech::Mode::none);
    EXPECT_TRUE(noMode.size.equals(Size(0, 0)));
    EXPECT_TRUE(log.contains("[200x100]"));

    Strech unknown = strToStrech("200x100:fit");
    EXPECT_EQ(unknown.mode, Strech::Mode::none);
    EXPECT_TRUE(unknown.size.equals(Size(200, 100)));
    EXPECT_TRUE(log.contains("[200x100:fit]"));

    // "maxy" is not a key, so it is logged and the y axis stays without an upper limit.
    Strech badKey = strToStrech("200x100:min[maxy:2]");
    EXPECT_EQ(badKey.maxScaleY, Strech::kNoLimit);
    EXPECT_TRUE(log.contains("[maxy]"));
}

TEST_F(StrechTest, ModesFitTheBox)
{
    struct Case
    {
        Strech::Mode mode;
        float scaleX, scaleY;
    };
    // A 100 x 50 node (starting at 0.5 x 3) into 300 x 100: sx = 3, sy = 2.
    const Case cases[] = {
        {Strech::Mode::min, 2, 2},  {Strech::Mode::max, 3, 3}, {Strech::Mode::x, 3, 3},
        {Strech::Mode::y, 0.5f, 2}, {Strech::Mode::xy, 3, 2},  {Strech::Mode::none, 0.5f, 3},
    };
    // Mode x gives the same numbers as max here for another reason: it sets x to 3 and leaves y at
    // its starting 3. Likewise mode y leaves x at 0.5. A fresh node per case keeps one result from
    // becoming the next start.
    for (const Case& c : cases)
    {
        Node* node = makeNode(0.5f, 3.f);
        strechNode(node, rule(c.mode, Size(300, 100)));
        EXPECT_FLOAT_EQ(node->getScaleX(), c.scaleX) << static_cast<int>(c.mode);
        EXPECT_FLOAT_EQ(node->getScaleY(), c.scaleY) << static_cast<int>(c.mode);
    }
}

TEST_F(StrechTest, LimitsBoundEachAxis)
{
    Node* node = makeNode();
    // The factors are 3 and 2, so x is lowered to its maximum and y is raised to its minimum, both
    // 2.5.
    strechNode(node, strToStrech("300x100:xy[maxx:2.5,miny:2.5]"));
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.5f);

    node = makeNode();
    // Both factors are 0.1, which the minimum raises to 0.5.
    strechNode(node, strToStrech("10x5:min[min:0.5]"));
    EXPECT_FLOAT_EQ(node->getScale(), 0.5f);

    // Limits hold in mode none as well.
    node = makeNode(4.f, 0.1f);
    // The box plays no part in this mode. The node's current scales are bounded instead: 4 falls
    // to 2 and 0.1 rises to 0.5.
    Strech bounded = rule(Strech::Mode::none, Size(10, 5));
    bounded.maxScaleX = bounded.maxScaleY = 2.f;
    bounded.minScaleX = bounded.minScaleY = 0.5f;
    strechNode(node, bounded);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
}

TEST_F(StrechTest, MirroredAxesStayMirrored)
{
    struct Case
    {
        float startX, startY;
        const char* rule;
        float scaleX, scaleY;
    };
    // The rule decides the magnitude and the starting scale the sign. Limits bound the magnitude
    // too: with a maximum of 1.5, a factor of 3 on a mirrored axis becomes -1.5, not -3. In the
    // last row mode y leaves x at -2, sign and size.
    const Case cases[] = {
        {-1, 1, "300x100:xy", -3, 2},    {1, -1, "300x100:xy", 3, -2},
        {-1, -1, "300x100:min", -2, -2}, {-1, 1, "300x100:xy[max:1.5]", -1.5f, 1.5f},
        {-2, 1, "300x100:y", -2, 2},
    };
    for (const Case& c : cases)
    {
        Node* node = makeNode(c.startX, c.startY);
        strechNode(node, strToStrech(c.rule));
        EXPECT_FLOAT_EQ(node->getScaleX(), c.scaleX) << c.rule;
        EXPECT_FLOAT_EQ(node->getScaleY(), c.scaleY) << c.rule;
    }
}

TEST_F(StrechTest, NothingHappensWithoutSizes)
{
    strechNode(nullptr, rule(Strech::Mode::xy, Size(10, 10)));
    Node* node = makeNode(2.f, 2.f);
    // A box with a zero side is no usable target. The next call has a valid box but a node of zero
    // width, which would mean dividing by zero. In both cases the scale must stay at 2.
    strechNode(node, rule(Strech::Mode::xy, Size(0, 10)));
    node->setContentSize(Size(0, 10));
    strechNode(node, rule(Strech::Mode::xy, Size(10, 10)));
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2.f);
}

// A node with StrechKeeper as a second base; it stores the rule so that the test can see what was
// handed over.
class KeepingNode : public Node, public StrechKeeper
{
public:
    void keepStrech(const Strech& strech) override { kept = strech; }
    Strech kept;
};

TEST_F(StrechTest, KeeperReceivesTheAppliedRule)
{
    auto* node = new KeepingNode();
    // The reference from new goes to the autorelease pool, so the test must not delete the node.
    node->autorelease();
    node->setContentSize(Size(10, 10));
    strechNode(node, strToStrech("20x20:min"));
    EXPECT_EQ(node->kept.mode, Strech::Mode::min);
    EXPECT_FLOAT_EQ(node->getScale(), 2.f);
}

}  // namespace
