/*
 * Checks what happens to actions when something interrupts them: a stop by tag, a node that
 * removes itself, a callback that stops everything, or a node leaving the scene and coming back.
 * Callbacks count calls or record state, so a test can tell whether the rest of a frame still ran
 * after the interruption. The blink tests check that visibility is restored at the end or on an
 * early stop, and the last test that endless repeats keep running.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/action/Blink.h"
#include "engine/action/CallFunc.h"
#include "engine/action/CallFuncN.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Hide.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/RefPtr.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "tests/engine_actions/ActionTest.h"

using namespace engine;

namespace
{

class LifecycleTest : public td::test::ActionTest
{
};

// Sets a flag when destroyed.
class WatchedNode : public Node
{
public:
    // The destructor writes through this pointer, so the flag must outlive the node. The node is
    // autoreleased, so something has to retain it, such as the parent it is added to.
    static WatchedNode* create(bool* destroyed)
    {
        auto* node = new WatchedNode();
        node->_destroyed = destroyed;
        node->autorelease();
        return node;
    }
    ~WatchedNode() override { *_destroyed = true; }

private:
    bool* _destroyed = nullptr;
};

}  // namespace

TEST_F(LifecycleTest, StopByTagStopsOnlyThatAction)
{
    Node* node = addNode();
    Action* move = MoveBy::create(1.f, Vec2(100, 0));
    move->setTag(1);
    Action* turn = RotateBy::create(1.f, 90.f);
    turn->setTag(2);
    node->runAction(move);
    node->runAction(turn);
    EXPECT_EQ(node->getActionByTag(1), move);
    step(1, 0.5f);
    node->stopActionByTag(1);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    step(1, 0.5f);
    // The stopped move keeps the half it had covered, while the turn goes on to its full 90.
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.f);
}

TEST_F(LifecycleTest, RemoveSelfInASequenceStillRunsTheFollowingCallback)
{
    bool destroyed = false;
    Node* node = WatchedNode::create(&destroyed);
    scene()->addChild(node);
    int calls = 0;
    // Starts as non-null, so the later null shows that the callback ran once the node had already
    // left its parent.
    Node* parentAtCall = scene();
    node->runAction(RotateBy::create(1.f, 100.f));
    node->runAction(Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), RemoveSelf::create(),
                                     CallFuncN::create(
                                         [&](Node* n)
                                         {
                                             ++calls;
                                             parentAtCall = n->getParent();
                                         }),
                                     DelayTime::create(1.f), CallFunc::create([&] { calls += 100; })));
    // This frame covers the 0.2 second move, the removal and the first callback. The 1 second
    // delay behind them never completes, so the 100 is never added. The node is destroyed by the
    // end of this step, so its pointer must not be used below.
    step(1, 0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(parentAtCall, nullptr);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    // Removal cleaned the node up: nothing of it runs any more, and it is gone at the end of the frame.
    EXPECT_TRUE(destroyed);
    step(10, 0.25f);
    EXPECT_EQ(calls, 1);
}

TEST_F(LifecycleTest, RemoveSelfInASpawnLetsTheOtherPartsFinishTheFrame)
{
    Node* node = addNode();
    // Removal drops the scene's reference; this one keeps the node alive for the checks below.
    RefPtr<Node> keep(node);
    int calls = 0;
    node->runAction(Spawn::create(RemoveSelf::create(), CallFunc::create([&] { ++calls; }),
                                  MoveBy::create(1.f, Vec2(100, 0))));
    step(1, 0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(LifecycleTest, CallbackStoppingAllActionsEndsTheSequenceAfterThatFrame)
{
    Node* node = addNode();
    int calls = 0;
    node->runAction(Sequence::create(CallFuncN::create([](Node* n) { n->stopAllActions(); }),
                                     CallFunc::create([&] { ++calls; }), MoveBy::create(1.f, Vec2(100, 0))));
    // The stop doesn't cut the current frame short: the second callback runs and the move gets its
    // 0.25 seconds, reaching 25. The other three frames add nothing.
    step(4, 0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(LifecycleTest, ActionsWaitWhileTheNodeIsNotRunning)
{
    Node* node = Node::create();
    RefPtr<Node> keep(node);
    node->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    step(5, 0.1f);
    EXPECT_EQ(node->getPositionX(), 0.f);

    scene()->addChild(node);
    step(5, 0.1f);
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3f);

    // Leaving without cleanup pauses (onExit); coming back resumes where it was (onEnter).
    node->removeFromParentAndCleanup(false);
    // Frames spent outside the scene don't count: 0.5 seconds before leaving and 0.5 after
    // returning complete the 1 second move.
    step(3, 0.1f);
    EXPECT_NEAR(node->getPositionX(), 50.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    scene()->addChild(node);
    step(5, 0.1f);
    EXPECT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(LifecycleTest, BlinkTogglesThenRestoresTheVisibility)
{
    Node* node = addNode();
    node->runAction(Blink::create(1.f, 2));
    std::vector<bool> visible;
    for (int frame = 0; frame < 8; ++frame)
    {
        step(1, 0.125f);
        visible.push_back(node->isVisible());
    }
    // Each blink lasts 0.5 seconds and hides the node in its first half: 0.125 is hidden, 0.25 and
    // 0.375 are visible, 0.5 is hidden again. At 1.0 the starting visibility is back.
    EXPECT_EQ(visible, (std::vector<bool>{false, true, true, false, false, true, true, true}));

    // What is restored is the state found at the start, so a hidden node ends hidden.
    node->setVisible(false);
    node->runAction(Blink::create(1.f, 3));
    step(8, 0.125f);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(LifecycleTest, BlinkStoppedEarlyRestoresTheVisibility)
{
    Node* node = addNode();
    Action* blink = node->runAction(Blink::create(1.f, 2));
    blink->setTag(5);
    step(1, 0.125f);
    ASSERT_FALSE(node->isVisible());
    node->stopActionByTag(5);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(LifecycleTest, BlinkThenHideEndsHidden)
{
    Node* node = addNode();
    // Blink ends at 0.5 and Hide follows in the same frame, so the restore has to come before Hide
    // or the node would stay visible.
    node->runAction(Sequence::create(Blink::create(0.5f, 2), Hide::create()));
    step(3, 0.25f);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(LifecycleTest, RepeatForeverIsNeverDone)
{
    Node* node = addNode();
    int calls = 0;
    auto* swing = RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0))));
    node->runAction(swing);
    // An instant pass uses up no time, so it runs once per frame, giving 600 calls in 600 frames.
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    step(600);
    EXPECT_FALSE(swing->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(calls, 600);
    // Whole swings bring x back to 0, and the 15 further frames stop halfway through a 10 unit
    // move. The tolerance leaves room for rounding built up over the frames.
    EXPECT_NEAR(node->getPositionX(), 0.f, 1e-2f);
    step(15);
    EXPECT_NEAR(node->getPositionX(), 5.f, 1e-2f);
}
