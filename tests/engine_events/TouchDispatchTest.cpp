/*
 * Checks how touches travel from the injector through the dispatcher to their listeners. A
 * one-by-one listener answers each began with a claim or a refusal, and only a claim brings it the
 * later phases of that touch. Swallowing claimers keep a touch from the listeners behind them, and
 * all-at-once listeners receive what is left as one group. Further tests cover coordinates, finger
 * ids, the current target, stopped events and a disabled dispatcher.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "tests/engine_events/EventFixture.h"

using namespace engine;

namespace
{

using Trace = std::vector<std::string>;
using Code = EventTouch::EventCode;

class TouchDispatchTest : public td::test::EventFixture
{
protected:
    // An all-at-once listener tracing "name:began(n)" with the number of touches it got.
    EventListenerTouchAllAtOnce* traceAllAtOnce(Node* node, const std::string& name)
    {
        auto* listener = EventListenerTouchAllAtOnce::create();
        // Builds the callback for one phase. The returned closure has its own copy of the name,
        // because this helper is gone by the time touches arrive.
        auto trace = [this, name](const char* phase)
        {
            return [this, name, phase](const std::vector<Touch*>& touches, Event*)
            { _trace.push_back(name + ":" + phase + "(" + std::to_string(touches.size()) + ")"); };
        };
        listener->onTouchesBegan = trace("began");
        listener->onTouchesMoved = trace("moved");
        listener->onTouchesEnded = trace("ended");
        listener->onTouchesCancelled = trace("cancelled");
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
};

// The top node hears the began but refuses it, so it gets nothing more. The middle one claims
// without swallowing, so the bottom one can claim the same touch, and both hear the later phases
// in the order of the began.
TEST_F(TouchDispatchTest, MovedAndEndedGoOnlyToTheClaimer)
{
    Node* bottom = addNode(_scene, "bottom");
    Node* middle = addNode(_scene, "middle");
    Node* top = addNode(_scene, "top");
    traceTouches(bottom, "bottom", true);
    traceTouches(middle, "middle", true);
    traceTouches(top, "top", false);

    input().touchBegan(0, Vec2(1, 1));
    input().touchMoved(0, Vec2(2, 2));
    input().touchEnded(0, Vec2(3, 3));

    EXPECT_EQ(_trace, (Trace{"top:began", "middle:began", "bottom:began", "middle:moved", "bottom:moved",
                             "middle:ended", "bottom:ended"}));
}

TEST_F(TouchDispatchTest, SwallowingStopsOnlyAClaimedTouch)
{
    struct Case
    {
        bool claims;
        bool swallows;
        Trace expected;
    };
    // The bottom listener always claims, so its lines show whether the touch got past the top one.
    // Only the last row, with both flags set, stops it; swallowing without a claim changes
    // nothing.
    const Case cases[] = {
        {false, false, {"top:began", "bottom:began", "bottom:ended"}},
        {false, true, {"top:began", "bottom:began", "bottom:ended"}},
        {true, false, {"top:began", "bottom:began", "top:ended", "bottom:ended"}},
        {true, true, {"top:began", "top:ended"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "claims " << c.claims << ", swallows " << c.swallows);
        // All rows share one fixture, so listeners and trace from the previous row have to go
        // first.
        dispatcher().removeAllEventListeners();
        _trace.clear();
        traceTouches(_scene, "bottom", true);
        traceTouchesFixed(-1, "top", c.claims, c.swallows);
        input().tap(Vec2(5, 5));
        EXPECT_EQ(_trace, c.expected);
    }
}

// The start stays at 10,20 throughout, while the previous location follows one step behind. The
// first move gives a delta of 15 - 10 = 5 and 30 - 20 = 10.
TEST_F(TouchDispatchTest, TouchCarriesPreviousAndStartLocations)
{
    std::vector<std::vector<Vec2>> seen;  // location, previous, start, delta per callback
    auto* listener = EventListenerTouchOneByOne::create();
    auto record = [&seen](Touch* touch, Event*)
    {
        seen.push_back({touch->getLocation(), touch->getPreviousLocation(), touch->getStartLocation(),
                        touch->getDelta()});
    };
    // Began needs a wrapper because it has to return a claim, which the shared recorder does not.
    // Without the claim the moves and the end would not be recorded.
    listener->onTouchBegan = [record](Touch* touch, Event* event)
    {
        record(touch, event);
        return true;
    };
    listener->onTouchMoved = record;
    listener->onTouchEnded = record;
    dispatcher().addEventListenerWithSceneGraphPriority(listener, _scene);

    input().drag({Vec2(10, 20), Vec2(15, 30), Vec2(40, 30)});

    // Asserted and not merely expected, since the lines below index into the list.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], (std::vector<Vec2>{{10, 20}, {10, 20}, {10, 20}, {0, 0}}));
    EXPECT_EQ(seen[1], (std::vector<Vec2>{{15, 30}, {10, 20}, {10, 20}, {5, 10}}));
    EXPECT_EQ(seen[2], (std::vector<Vec2>{{40, 30}, {15, 30}, {10, 20}, {25, 0}}));
    // drag ends where the last move went.
    EXPECT_EQ(seen[3], (std::vector<Vec2>{{40, 30}, {40, 30}, {10, 20}, {0, 0}}));
}

// A finger exists from its began to its end. Other phases for an id that is not down are dropped,
// and so is a second began for one that is, here the one at 9,9.
TEST_F(TouchDispatchTest, UnknownAndRepeatedIdsAreIgnored)
{
    traceTouches(_scene, "scene", true);

    input().touchMoved(7, Vec2(1, 1));
    input().touchEnded(7, Vec2(1, 1));
    input().touchCancelled(7, Vec2(1, 1));
    EXPECT_TRUE(_trace.empty());

    input().touchBegan(1, Vec2(1, 1));
    input().touchBegan(1, Vec2(9, 9));
    EXPECT_EQ(_trace, (Trace{"scene:began"}));
    input().touchEnded(1, Vec2(1, 1));
    input().touchEnded(1, Vec2(1, 1));
    EXPECT_EQ(_trace, (Trace{"scene:began", "scene:ended"}));
    EXPECT_EQ(input().getTouchCount(), 0u);
}

TEST_F(TouchDispatchTest, EachFingerGoesToItsOwnClaimer)
{
    Node* left = addNode(_scene, "left");
    Node* right = addNode(_scene, "right");
    std::vector<std::string> got;
    for (Node* node : {left, right})
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        bool isLeft = node == left;
        // Each node claims only its own half. At x 50 the comparison is true, which equals isLeft
        // for the left node only; at x 150 it is false, which matches the right node.
        listener->onTouchBegan = [isLeft](Touch* touch, Event*)
        { return (touch->getLocation().x < 100) == isLeft; };
        listener->onTouchMoved = [&got, node](Touch* touch, Event*)
        { got.push_back(node->getName() + std::to_string(touch->getId())); };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    }

    input().touches(Code::BEGAN, {{1, Vec2(50, 0)}, {2, Vec2(150, 0)}});
    // Finger 3 never began, so its move is dropped even though x 0 lies in the left half.
    input().touches(Code::MOVED, {{1, Vec2(60, 0)}, {2, Vec2(160, 0)}, {3, Vec2(0, 0)}});

    EXPECT_EQ(got, (std::vector<std::string>{"left1", "right2"}));
}

// The grabber swallows finger 1, so the group listener gets fingers 2 and 3 at the began and only
// finger 2 at the move. The end of finger 1 leaves an empty group, and no callback is made for it.
// Cancelling then reports the two fingers still down.
TEST_F(TouchDispatchTest, AllAtOnceListenersGetTheUnswallowedTouches)
{
    traceAllAtOnce(addNode(_scene, "all"), "all");
    auto* grabber = EventListenerTouchOneByOne::create();
    grabber->setSwallowTouches(true);
    grabber->onTouchBegan = [](Touch* touch, Event*) { return touch->getId() == 1; };
    dispatcher().addEventListenerWithFixedPriority(grabber, -1);

    input().touches(Code::BEGAN, {{1, Vec2(0, 0)}, {2, Vec2(1, 1)}, {3, Vec2(2, 2)}});
    input().touches(Code::MOVED, {{1, Vec2(0, 1)}, {2, Vec2(1, 2)}});
    input().touches(Code::ENDED, {{1, Vec2(0, 1)}});
    input().cancelAllTouches();

    EXPECT_EQ(_trace, (Trace{"all:began(2)", "all:moved(1)", "all:cancelled(2)"}));
    EXPECT_EQ(input().getTouchCount(), 0u);
}

// The stopper returns false, so it is the stop and not a claim that silences the others. It covers
// the one-by-one listener as well as the all-at-once one.
TEST_F(TouchDispatchTest, StopPropagationEndsTheDispatch)
{
    traceAllAtOnce(_scene, "all");
    traceTouches(_scene, "low");
    auto* stopper = EventListenerTouchOneByOne::create();
    stopper->onTouchBegan = [this](Touch*, Event* event)
    {
        _trace.push_back("stopper:began");
        event->stopPropagation();
        return false;
    };
    dispatcher().addEventListenerWithFixedPriority(stopper, -1);

    input().touchBegan(0, Vec2());

    EXPECT_EQ(_trace, (Trace{"stopper:began"}));
}

// Visibility plays no part in dispatch, so a callback that should ignore touches on a hidden node
// has to check that itself.
TEST_F(TouchDispatchTest, InvisibleNodesStillHearTouches)
{
    Node* parent = addNode(_scene, "parent");
    Node* child = addNode(parent, "child");
    parent->setVisible(false);
    traceTouches(child, "child");

    input().tap(Vec2());

    EXPECT_EQ(_trace, (Trace{"child:began"}));
}

// A listener with a fixed priority has no node, so it sees a null target and callbacks used that
// way must allow for it. Both listeners run the same function, the bound one first because
// priority 1 comes after the scene graph.
TEST_F(TouchDispatchTest, CurrentTargetIsTheListenersNode)
{
    Node* node = addNode(_scene, "node");
    std::vector<Node*> targets;
    auto* bound = EventListenerTouchOneByOne::create();
    bound->onTouchBegan = [&targets](Touch*, Event* event)
    {
        targets.push_back(event->getCurrentTarget());
        return false;
    };
    auto* fixed = EventListenerTouchOneByOne::create();
    fixed->onTouchBegan = bound->onTouchBegan;
    dispatcher().addEventListenerWithSceneGraphPriority(bound, node);
    dispatcher().addEventListenerWithFixedPriority(fixed, 1);

    input().tap(Vec2());

    EXPECT_EQ(targets, (std::vector<Node*>{node, nullptr}));
}

TEST_F(TouchDispatchTest, FramePixelsAreConvertedWithTheView)
{
    // A frame twice the design size: 2 pixels per unit, y flipped.
    auto view = std::make_unique<View>("test", Size(2048, 1536), false);
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::SHOW_ALL);
    Director::getInstance()->setView(std::move(view));
    Vec2 began, ended;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&began](Touch* touch, Event*)
    {
        began = touch->getLocation();
        return true;
    };
    listener->onTouchEnded = [&ended](Touch* touch, Event*) { ended = touch->getLocation(); };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, _scene);

    // The first point becomes 200 / 2 = 100 and (1536 - 1436) / 2 = 50. The second is the top
    // right corner of the frame, which maps to the full design size, 1024 by 768.
    input().frameTouch(Code::BEGAN, 3, Vec2(200, 1436));
    input().frameTouch(Code::ENDED, 3, Vec2(2048, 0));

    EXPECT_EQ(began, Vec2(100, 50));
    EXPECT_EQ(ended, Vec2(1024, 768));
}

// The injector tracks fingers by itself, so a touch that begins while the dispatcher is off still
// counts as down and is released by its end.
TEST_F(TouchDispatchTest, DisabledDispatcherDropsEventsButKeepsFingers)
{
    traceTouches(_scene, "scene", true);
    dispatcher().setEnabled(false);
    input().touchBegan(0, Vec2());
    EXPECT_TRUE(input().isTouchDown(0));
    dispatcher().setEnabled(true);
    input().touchEnded(0, Vec2());

    // The listener never saw the began, so it has no claim on the end.
    EXPECT_TRUE(_trace.empty());
    EXPECT_FALSE(input().isTouchDown(0));
}

}  // namespace
