/*
 * Feeds a Scroller with finger, mouse and wheel input and checks the position and scale it works
 * out. Touches reach it through the fixture's listener, which stores the answer in `moved`:
 * whether the gesture counts as a scroll rather than a tap. The Scroller keeps a target, read
 * through getScrollPosition() and getScrollScale(), and the node itself takes it over on the next
 * step. The target is held so that the content covers the window, which for this map at scale 1
 * means x from -1024 to 0 and y from -768 to 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"
#include "engine/node/Scene.h"
#include "ml/Scroller.h"
#include "tests/ml_scenes/ScenesTest.h"

namespace td::test
{
namespace
{

// A map of 2048 x 1536 behind the 1024 x 768 window, shown from (-500, -400). Like the screen that owns
// a scroller, a listener hands every touch to it and keeps what it answers.
class ScrollerTest : public ScenesTest
{
protected:
    void SetUp() override
    {
        ScenesTest::SetUp();
        scroller = Scroller::create();
        scroller->setVisibled(engine::Size(1024, 768));
        scroller->setContent(engine::Size(2048, 1536));
        scroller->setPosition(engine::Vec2(-500, -400));
        scene = engine::Scene::create();
        scene->addChild(scroller);
        run(scene);

        auto* listener = engine::EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const Touches& t, engine::Event*)
        { moved = scroller->touchesBegan(t); };
        listener->onTouchesMoved = [this](const Touches& t, engine::Event*)
        { moved = scroller->touchesMoved(t); };
        listener->onTouchesEnded = [this](const Touches& t, engine::Event*)
        { moved = scroller->touchesEnded(t); };
        // Cancelling gives no answer to keep, so `moved` holds its last value.
        listener->onTouchesCancelled = [this](const Touches& t, engine::Event*)
        { scroller->touchesCancelled(t); };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    }

    using Touches = std::vector<engine::Touch*>;
    IntrusivePtr<Scroller> scroller;
    IntrusivePtr<engine::Scene> scene;
    bool moved = false;
};

TEST_F(ScrollerTest, APanCountsAsAScrollBeyondFiftyUnits)
{
    input().touchBegan(1, engine::Vec2(500, 400));
    EXPECT_FALSE(moved);
    input().touchMoved(1, engine::Vec2(540, 400));
    EXPECT_FALSE(moved);
    // The content follows the finger from the first move, although 40 units do not yet count as a
    // scroll. At 60 units in all the answer turns true and stays so on release, which lets the
    // owner ignore the tap.
    EXPECT_EQ(scroller->getScrollPosition(), engine::Vec2(-460, -400));
    input().touchMoved(1, engine::Vec2(560, 400));
    EXPECT_TRUE(moved);
    input().touchEnded(1, engine::Vec2(560, 400));
    EXPECT_TRUE(moved);
    EXPECT_EQ(scroller->getTouchState(), 0);
    step();
    EXPECT_EQ(scroller->getPosition(), engine::Vec2(-440, -400));
}

TEST_F(ScrollerTest, PanningStopsAtTheContentsEdge)
{
    input().touchBegan(1, engine::Vec2(100, 100));
    // Would put the content at (300, 200) and bare the window's lower left; each axis is held at
    // 0. The move back is held at window size minus content size.
    input().touchMoved(1, engine::Vec2(900, 700));
    EXPECT_EQ(scroller->getScrollPosition(), engine::Vec2(0, 0));
    input().touchMoved(1, engine::Vec2(-3000, -3000));
    EXPECT_EQ(scroller->getScrollPosition(), engine::Vec2(1024 - 2048, 768 - 1536));
}

// `maxScale` is the limit set before the pinch and `scale` the result expected from doubling the
// finger distance.
struct PinchCase
{
    float maxScale;
    float scale;
};

class ScrollerPinchTest : public ScrollerTest, public ::testing::WithParamInterface<PinchCase>
{
};

TEST_P(ScrollerPinchTest, FingersMovingApartFromOneHundredToTwoHundredDoubleTheScale)
{
    scroller->enableScroller(true);
    scroller->setMaxScale(GetParam().maxScale);
    input().touches(engine::EventTouch::EventCode::BEGAN,
                    {{1, engine::Vec2(400, 384)}, {2, engine::Vec2(500, 384)}});
    // The touch state is the number of fingers being followed, so lifting one of two leaves 1 and
    // the other can go on.
    EXPECT_EQ(scroller->getTouchState(), 2);
    input().touchMoved(2, engine::Vec2(600, 384));
    EXPECT_TRUE(moved);
    EXPECT_FLOAT_EQ(scroller->getScrollScale(), GetParam().scale);
    input().touchEnded(2, engine::Vec2(600, 384));
    EXPECT_EQ(scroller->getTouchState(), 1);
}

// The limit lies above, exactly at and below the doubled scale; only the last case is cut.
INSTANTIATE_TEST_SUITE_P(MaximumScale, ScrollerPinchTest,
                         ::testing::Values(PinchCase{3.f, 2.f}, PinchCase{2.f, 2.f}, PinchCase{1.5f, 1.5f}));

TEST_F(ScrollerTest, FingersStartingOnOnePointDoNotBreakTheZoom)
{
    scroller->enableScroller(true);
    input().touches(engine::EventTouch::EventCode::BEGAN,
                    {{1, engine::Vec2(500, 384)}, {2, engine::Vec2(500, 384)}});
    // The starting distance is zero and gives no ratio, so the first real distance, 50, becomes
    // the base and the scale stays 1. The next move to 100 then doubles it.
    input().touchMoved(2, engine::Vec2(550, 384));
    EXPECT_FLOAT_EQ(scroller->getScrollScale(), 1.f);
    EXPECT_TRUE(std::isfinite(scroller->getScrollPosition().x));
    input().touchMoved(2, engine::Vec2(600, 384));
    EXPECT_FLOAT_EQ(scroller->getScrollScale(), 2.f);
    EXPECT_TRUE(std::isfinite(scroller->getScrollPosition().x));
}

TEST_F(ScrollerTest, AThirdFingerIsIgnored)
{
    input().touches(engine::EventTouch::EventCode::BEGAN,
                    {{1, engine::Vec2(400, 384)}, {2, engine::Vec2(500, 384)}, {3, engine::Vec2(600, 384)}});
    EXPECT_EQ(scroller->getTouchState(), 2);
    // The third finger was never taken up, so its release must not reduce the count.
    input().touchEnded(3, engine::Vec2(600, 384));
    EXPECT_EQ(scroller->getTouchState(), 2);
    input().cancelAllTouches();
    EXPECT_EQ(scroller->getTouchState(), 0);
}

TEST_F(ScrollerTest, ZoomingOutKeepsTheContentOverTheWindow)
{
    scroller->enableScroller(true);
    scroller->setScroll(0.1f, engine::Vec2(512, 384));
    // The window is half the map in both directions, 1024 / 2048 and 768 / 1536, so 0.5 is the
    // smallest scale that still covers it, and there only (0, 0) fits.
    EXPECT_FLOAT_EQ(scroller->getScrollScale(), 0.5f);
    EXPECT_EQ(scroller->getScrollPosition(), engine::Vec2(0, 0));
    step();
    EXPECT_FLOAT_EQ(scroller->getScale(), 0.5f);
}

TEST_F(ScrollerTest, ThePivotStaysUnderTheFingers)
{
    scroller->setScroll(2.f, engine::Vec2(500, 400));
    // The content point under (500, 400) was (1000, 800); at scale 2 it stands at -2000 + 2 * 1000.
    EXPECT_EQ(scroller->getScrollPosition(), engine::Vec2(-1500, -1200));
}

TEST_F(ScrollerTest, TheCursorNearAnEdgeMovesTheContentWhileHoverIsOn)
{
    input().mouseMove(engine::Vec2(5, 384));
    // The direction is worked out even while hovering is off; the frames after it show that it is
    // not applied yet.
    EXPECT_FLOAT_EQ(scroller->getHoverDirection().x, 0.75f);
    step(60);
    EXPECT_EQ(scroller->getPosition(), engine::Vec2(-500, -400));

    scroller->enableMouseHover();
    step(60);
    // 60 frames are one second, so the content moves right by 0.75 of 300 units, to -275.
    EXPECT_NEAR(scroller->getPositionX(), -500 + 0.75f * 300, 1e-2);

    // A pressed button suspends the movement, although the cursor is still at the edge.
    input().mouseDown(engine::Vec2(5, 384));
    const float held = scroller->getPositionX();
    step(30);
    EXPECT_FLOAT_EQ(scroller->getPositionX(), held);
}

TEST_F(ScrollerTest, TheWheelZoomsAroundTheCursorOnlyWithZoomOn)
{
    // The cursor is placed first because the wheel zooms around it.
    input().mouseMove(engine::Vec2(512, 384));
    input().mouseScroll(0, 2);
    EXPECT_FLOAT_EQ(scroller->getScrollScale(), 1.f);
    scroller->enableScroller(true);
    input().mouseScroll(0, 2);
    // Two notches add 0.4 to the scale of 1.
    EXPECT_FLOAT_EQ(scroller->getScrollScale(), 1.4f);
}

}  // namespace
}  // namespace td::test
