/*
 * Checks the order in which listeners hear one event. Each test builds a small tree, registers
 * tracers and compares the trace of a tap with the expected names. Nodes hear in the reverse of
 * drawing order, which comes from global z, then from z and arrival among siblings at each level
 * of the tree. Fixed priorities go before or after the whole scene graph depending on their sign.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event/EventListenerKeyboard.h"
#include "tests/engine_events/EventFixture.h"

using namespace engine;

namespace
{

using Trace = std::vector<std::string>;

class ListenerOrderTest : public td::test::EventFixture
{
protected:
    // Every tracer hears "began" and none claims, so the trace is the hearing order.
    Trace beganOrder()
    {
        _trace.clear();
        input().tap(Vec2(10, 10));
        return _trace;
    }
};

TEST_F(ListenerOrderTest, NodeDrawnOnTopHearsFirst)
{
    // Drawing order: c (z -5, before the scene), scene, a1 (z -1, before a), a, a2, b.
    Node* a = addNode(_scene, "a");
    Node* a1 = addNode(a, "a1", -1);
    Node* a2 = addNode(a, "a2", 1);
    Node* b = addNode(_scene, "b");
    Node* c = addNode(_scene, "c", -5);
    // Registration goes from the scene downwards, which is not the expected order, so the result
    // has to come from the tree.
    for (Node* node : std::vector<Node*>{_scene, a, a1, a2, b, c})
        traceTouches(node, node->getName());

    EXPECT_EQ(beganOrder(), (Trace{"b:began", "a2:began", "a:began", "a1:began", "scene:began", "c:began"}));
}

// With equal z, the child added later lies on top and hears first.
TEST_F(ListenerOrderTest, SiblingsOfEqualZHearInReverseArrival)
{
    Node* first = addNode(_scene, "first", 3);
    Node* second = addNode(_scene, "second", 3);
    traceTouches(second, "second");
    traceTouches(first, "first");

    EXPECT_EQ(beganOrder(), (Trace{"second:began", "first:began"}));
}

TEST_F(ListenerOrderTest, ZOrderChangesAfterRegistrationCount)
{
    Node* a = addNode(_scene, "a");
    Node* b = addNode(_scene, "b");
    traceTouches(a, "a");
    traceTouches(b, "b");
    ASSERT_EQ(beganOrder(), (Trace{"b:began", "a:began"}));

    // A tap has already been dispatched with the old order, so this also shows that a later z
    // change is noticed.
    a->setLocalZOrder(2);
    EXPECT_EQ(beganOrder(), (Trace{"a:began", "b:began"}));

    // reorderChild renews the arrival, so b now comes after a at the same z.
    _scene->reorderChild(b, 2);
    EXPECT_EQ(beganOrder(), (Trace{"b:began", "a:began"}));
}

// Z counts only between siblings. The branches meet below the scene, where 1 stands against 2, so
// the 100s further down do not lift the deep node above the high one.
TEST_F(ListenerOrderTest, DeepChildOfALowerBranchHearsAfterAHigherSibling)
{
    Node* low = addNode(_scene, "low", 1);
    Node* deep = addNode(addNode(low, "mid", 100), "deep", 100);
    Node* high = addNode(_scene, "high", 2);
    traceTouches(deep, "deep");
    traceTouches(high, "high");

    EXPECT_EQ(beganOrder(), (Trace{"high:began", "deep:began"}));
}

// Lower numbers hear first, with negative ones before the scene graph and positive ones after it.
// The two listeners at 1 keep their registration order.
TEST_F(ListenerOrderTest, FixedPrioritiesSurroundTheSceneGraph)
{
    Node* node = addNode(_scene, "node");
    traceTouchesFixed(5, "p5");
    traceTouchesFixed(-1, "m1");
    traceTouches(node, "graph");
    traceTouchesFixed(1, "p1a");
    traceTouchesFixed(-7, "m7");
    traceTouchesFixed(1, "p1b");

    EXPECT_EQ(beganOrder(),
              (Trace{"m7:began", "m1:began", "graph:began", "p1a:began", "p1b:began", "p5:began"}));
}

// Unlike siblings, listeners sharing a node are not reversed.
TEST_F(ListenerOrderTest, ListenersOfOneNodeKeepRegistrationOrder)
{
    Node* node = addNode(_scene, "node");
    traceTouches(node, "one");
    traceTouches(node, "two");

    EXPECT_EQ(beganOrder(), (Trace{"one:began", "two:began"}));
}

// Global z is compared before local z, so 1 wins although the local values are 10 and -10.
TEST_F(ListenerOrderTest, HigherGlobalZHearsFirst)
{
    Node* top = addNode(_scene, "top", 10);
    Node* lifted = addNode(_scene, "lifted", -10);
    lifted->setGlobalZOrder(1.f);
    traceTouches(top, "top");
    traceTouches(lifted, "lifted");

    EXPECT_EQ(beganOrder(), (Trace{"lifted:began", "top:began"}));
}

// Key callbacks return nothing and so cannot claim, which is why both nodes hear the release.
TEST_F(ListenerOrderTest, KeyboardFollowsTheSameOrderAndReachesEveryone)
{
    Node* a = addNode(_scene, "a");
    Node* b = addNode(_scene, "b");
    for (Node* node : {a, b})
    {
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [this, node](EventKeyboard::KeyCode, Event* event)
        {
            EXPECT_EQ(event->getCurrentTarget(), node);
            _trace.push_back(node->getName());
        };
        dispatcher().addEventListenerWithSceneGraphPriority(keys, node);
    }
    input().keyTyped(EventKeyboard::KeyCode::KEY_BACK);

    EXPECT_EQ(_trace, (Trace{"b", "a"}));
}

}  // namespace
