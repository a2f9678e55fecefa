/*
 * Checks when a listener starts and stops hearing, and who keeps nodes, listeners and callbacks
 * alive while events are being dispatched. Nodes and listeners are reference counted, and a new
 * one is held by the autorelease pool until that is cleared. Tests about destruction therefore
 * clear the pool first, so that the scene or the dispatcher is the last owner. Many callbacks
 * change the dispatcher or the node tree from inside a dispatch, and the trace shows who was still
 * called afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/event/EventCustom.h"
#include "engine/event/EventListenerCustom.h"
#include "tests/engine_events/EventFixture.h"

using namespace engine;

namespace
{

using Trace = std::vector<std::string>;

// Notes its destruction, to check that nodes die when expected and not before.
class MortalNode : public Node
{
public:
    // The caller gets no ownership: the node dies at the next pool clear unless a parent or a
    // RefPtr holds it by then. The flag is written from the destructor, so it has to outlive the
    // node.
    static MortalNode* create(bool* destroyed)
    {
        auto* node = new MortalNode();
        node->_destroyed = destroyed;
        node->autorelease();
        return node;
    }
    ~MortalNode() override { *_destroyed = true; }
    // Read through the raw pointer after the node has left its parent, to show that the object
    // still exists.
    int value = 7;

private:
    bool* _destroyed = nullptr;
};

class ListenerLifecycleTest : public td::test::EventFixture
{
protected:
    // Returns only what this one tap caused, since the trace is emptied first. A tap is a began
    // and an ended, so a tracer that does not claim adds just its began line. The position is
    // irrelevant because tracers do not look at it.
    Trace tapTrace()
    {
        _trace.clear();
        input().tap(Vec2());
        return _trace;
    }
};

// A listener may be registered before its node is in the scene; it stays silent until then, and
// attaching the node is enough to wake it.
TEST_F(ListenerLifecycleTest, ListenersHearOnlyWhileTheirNodeRuns)
{
    Node* loose = Node::create();
    traceTouches(loose, "loose");
    EXPECT_TRUE(tapTrace().empty());

    _scene->addChild(loose);
    EXPECT_EQ(tapTrace(), (Trace{"loose:began"}));

    // An attached node that leaves (a window covers it) is paused; entering again resumes it.
    loose->onExit();
    EXPECT_TRUE(tapTrace().empty());
    loose->onEnter();
    EXPECT_EQ(tapTrace(), (Trace{"loose:began"}));

    loose->removeFromParentAndCleanup(false);
    EXPECT_TRUE(tapTrace().empty());
}

// Only the layer is told to exit and enter, while the listener sits two levels below it, so the
// pause and the resume must both travel down the tree.
TEST_F(ListenerLifecycleTest, CoveredSubtreeIsPausedDownToItsLeaves)
{
    Node* layer = addNode(_scene, "layer");
    Node* button = addNode(addNode(layer, "menu"), "button");
    traceTouches(button, "button");

    layer->onExit();
    EXPECT_TRUE(tapTrace().empty());
    layer->onEnter();
    EXPECT_EQ(tapTrace(), (Trace{"button:began"}));
}

// Without the flag a call affects the listeners of that one node; with true it covers the
// descendants as well.
TEST_F(ListenerLifecycleTest, PauseAndRemoveForTargetCanIncludeTheSubtree)
{
    Node* parent = addNode(_scene, "parent");
    Node* child = addNode(parent, "child");
    traceTouches(parent, "parent");
    traceTouches(child, "child");

    dispatcher().pauseEventListenersForTarget(parent);
    EXPECT_EQ(tapTrace(), (Trace{"child:began"}));
    dispatcher().pauseEventListenersForTarget(parent, true);
    EXPECT_TRUE(tapTrace().empty());
    // The parent was paused twice and a single resume wakes it, so pausing is a state and not a
    // count.
    dispatcher().resumeEventListenersForTarget(parent, true);
    EXPECT_EQ(tapTrace(), (Trace{"child:began", "parent:began"}));

    dispatcher().removeEventListenersForTarget(parent);
    EXPECT_EQ(tapTrace(), (Trace{"child:began"}));
    dispatcher().removeEventListenersForTarget(parent, true);
    EXPECT_TRUE(tapTrace().empty());
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
}

// The node is never given a parent, so the pool is its only owner and clearing the pool destroys
// it.
TEST_F(ListenerLifecycleTest, DestroyedNodeTakesItsListenersAlong)
{
    bool destroyed = false;
    Node* node = MortalNode::create(&destroyed);
    // These references keep the listeners alive after the dispatcher lets go of them, so they can
    // still be questioned below.
    RefPtr<EventListener> first = traceTouches(node, "node");
    RefPtr<EventListener> second = traceTouches(node, "again");
    EXPECT_EQ(dispatcher().getListenersForTarget(node).size(), 2u);

    AutoreleasePool::shared().clear();
    ASSERT_TRUE(destroyed);
    EXPECT_EQ(dispatcher().getListenerCount(), 0u);
    // The node is gone, so it is asked through its former listeners.
    for (const auto& listener : {first, second})
    {
        EXPECT_FALSE(listener->isRegistered());
        EXPECT_EQ(listener->getAssociatedNode(), nullptr);
    }
}

// The late listener would come after the adder in the same event, since -1 runs before the scene
// graph, yet it has to wait for the next tap. The count is 1 only during the first tap, so it is
// added just once.
TEST_F(ListenerLifecycleTest, ListenerAddedInACallbackHearsFromTheNextEvent)
{
    Node* node = addNode(_scene, "node");
    auto* adder = EventListenerTouchOneByOne::create();
    adder->onTouchBegan = [this, node](Touch*, Event*)
    {
        _trace.push_back("adder:began");
        if (dispatcher().getListenerCount() == 1)
            traceTouches(node, "late");
        return false;
    };
    dispatcher().addEventListenerWithFixedPriority(adder, -1);

    EXPECT_EQ(tapTrace(), (Trace{"adder:began"}));
    EXPECT_EQ(tapTrace(), (Trace{"adder:began", "late:began"}));
}

// The remover has priority -1 and so runs before the victim's turn comes. The victim would claim,
// so its began and ended would both show up if it were still called.
TEST_F(ListenerLifecycleTest, ListenerRemovedInACallbackIsNotCalledAgain)
{
    EventListenerTouchOneByOne* victim = traceTouches(_scene, "victim", true);
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [this, victim](Touch*, Event*)
    {
        _trace.push_back("remover:began");
        dispatcher().removeEventListener(victim);
        return false;
    };
    dispatcher().addEventListenerWithFixedPriority(remover, -1);

    EXPECT_EQ(tapTrace(), (Trace{"remover:began"}));
    EXPECT_FALSE(victim->isRegistered());
}

// The drag has two moves and an end. The claimer leaves during the first move, so neither the
// second move nor the end reaches it.
TEST_F(ListenerLifecycleTest, ClaimerRemovedMidTouchHearsNoEnd)
{
    EventListenerTouchOneByOne* claimer = traceTouches(_scene, "claimer", true);
    claimer->onTouchMoved = [this, claimer](Touch*, Event*)
    {
        _trace.push_back("claimer:moved");
        dispatcher().removeEventListener(claimer);
    };

    input().drag({Vec2(), Vec2(1, 1), Vec2(2, 2)});

    EXPECT_EQ(_trace, (Trace{"claimer:began", "claimer:moved"}));
}

// The node is paused when the finger lifts, and no ended or cancelled is delivered for it, then or
// after the node enters again. The later tap is heard in full, so the old claim does not block a
// new one.
TEST_F(ListenerLifecycleTest, PausedClaimerDropsItsClaimSilently)
{
    Node* node = addNode(_scene, "node");
    EventListenerTouchOneByOne* claimer = traceTouches(node, "node", true);

    input().touchBegan(0, Vec2());
    node->onExit();
    input().touchEnded(0, Vec2());
    node->onEnter();
    input().tap(Vec2());

    EXPECT_EQ(_trace, (Trace{"node:began", "node:began", "node:ended"}));
    EXPECT_TRUE(claimer->isRegistered());
}

TEST_F(ListenerLifecycleTest, ListenerMayRemoveItselfAndDie)
{
    int calls = 0;
    EventListenerCustom* once = nullptr;
    // The pointer is captured by reference because the closure is built before the call returns
    // the listener. By the time an event is dispatched it has been assigned.
    once = dispatcher().addCustomEventListener("ping",
                                               [this, &calls, &once](EventCustom*)
                                               {
                                                   ++calls;
                                                   // The dispatcher holds the last retain once the pool is
                                                   // drained; dispatch keeps it alive here.
                                                   dispatcher().removeEventListener(once);
                                                   EXPECT_FALSE(once->isRegistered());
                                               });
    AutoreleasePool::shared().clear();
    // Taken after the pool is cleared, so the listener's own death is the one object missing at
    // the end.
    int64_t alive = Ref::aliveCount();

    dispatcher().dispatchCustomEvent("ping");
    dispatcher().dispatchCustomEvent("ping");

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Ref::aliveCount(), alive - 1);
}

// A button that rewires its own listener: the running closure and what it captured live until it returns.
TEST_F(ListenerLifecycleTest, CallbackReplacingItselfFinishesOnItsOwnCaptures)
{
    Node* button = Node::create();
    _scene->addChild(button);
    auto* listener = EventListenerTouchOneByOne::create();
    auto captured = std::make_shared<std::string>("first");
    std::weak_ptr<std::string> watch = captured;
    // The closure holds a copy of the shared string, and once the local one is reset it is the
    // only owner. The weak pointer can then tell whether the closure still exists.
    listener->onTouchBegan = [this, listener, captured](Touch*, Event*)
    {
        listener->onTouchBegan = [this](Touch*, Event*)
        {
            _trace.push_back("second");
            return false;
        };
        // Clearing and restoring the handler replaces it several times while the first closure is
        // still running. That closure reads its captured string afterwards, so it must not have
        // been destroyed by the assignments.
        auto copy = listener->onTouchBegan;
        listener->onTouchBegan = nullptr;
        listener->onTouchBegan = copy;
        _trace.push_back(*captured);
        return false;
    };
    captured.reset();
    dispatcher().addEventListenerWithSceneGraphPriority(listener, button);

    EXPECT_EQ(tapTrace(), (Trace{"first"}));
    // Expired after the first tap, so no copy of the replaced closure was kept once it had
    // returned.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(tapTrace(), (Trace{"second"}));
}

// The swallowing listener keeps the first tap away from the scene. Removing the node drops its
// last owner, but the object must last until the callback is done and be gone when tap returns.
// Its listener goes with it, so the second tap reaches the scene.
TEST_F(ListenerLifecycleTest, NodeRemovedInsideItsOwnCallbackLivesUntilTheCallbackReturns)
{
    bool destroyed = false;
    MortalNode* node = MortalNode::create(&destroyed);
    _scene->addChild(node);
    AutoreleasePool::shared().clear();  // the scene is now the node's only owner
    traceTouches(_scene, "below");
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this, node, &destroyed](Touch*, Event*)
    {
        node->removeFromParent();
        EXPECT_FALSE(destroyed);
        EXPECT_EQ(node->value, 7);
        _trace.push_back("node:ended");
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);

    input().tap(Vec2());
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(_trace, (Trace{"node:ended"}));

    EXPECT_EQ(tapTrace(), (Trace{"below:began"}));
}

TEST_F(ListenerLifecycleTest, CallbackDestroyingALaterNodeSkipsIt)
{
    bool destroyed = false;
    MortalNode* lower = MortalNode::create(&destroyed);
    _scene->addChild(lower, -1);
    // Leaves the scene as the only owner, so that removing the node in the callback really
    // destroys it.
    AutoreleasePool::shared().clear();
    traceTouches(lower, "lower");
    auto* killer = EventListenerTouchOneByOne::create();
    killer->onTouchBegan = [this, lower](Touch*, Event*)
    {
        _trace.push_back("killer:began");
        lower->removeFromParent();
        return false;
    };
    // The top node has z 0 and the lower one -1, so the killer is called first and the lower
    // listener is still waiting when its node dies.
    dispatcher().addEventListenerWithSceneGraphPriority(killer, addNode(_scene, "top"));

    EXPECT_EQ(tapTrace(), (Trace{"killer:began"}));
    EXPECT_TRUE(destroyed);
}

// The inner event is delivered completely before dispatchCustomEvent returns, and the touch
// dispatch then carries on with the scene's listener.
TEST_F(ListenerLifecycleTest, NestedDispatchFromACallback)
{
    dispatcher().addCustomEventListener("inner", [this](EventCustom*) { _trace.push_back("inner"); });
    auto* outer = EventListenerTouchOneByOne::create();
    outer->onTouchBegan = [this](Touch*, Event*)
    {
        _trace.push_back("outer");
        dispatcher().dispatchCustomEvent("inner");
        return false;
    };
    dispatcher().addEventListenerWithFixedPriority(outer, -1);
    traceTouches(_scene, "scene");

    EXPECT_EQ(tapTrace(), (Trace{"outer", "inner", "scene:began"}));
}

TEST_F(ListenerLifecycleTest, DirectorResetWithListenersLeaksNothing)
{
    AutoreleasePool::shared().clear();
    int64_t before = Ref::aliveCount();
    Node* node = addNode(_scene, "node");
    traceTouches(node, "node", true);
    dispatcher().addCustomEventListener("x", [](EventCustom*) {});
    input().touchBegan(0, Vec2());
    AutoreleasePool::shared().clear();
    // Makes sure there is something to leak: a node, its listener, a custom listener and a touch
    // in progress.
    EXPECT_GT(Ref::aliveCount(), before);

    // Reset the whole engine mid-touch; then a fresh scene like SetUp made.
    engine::Director::resetInstance();
    // From here on _scene still holds the address of the old scene and must not be used.
    AutoreleasePool::shared().clear();
    EXPECT_EQ(Ref::aliveCount(), before - 1);  // the old scene is gone too
}

}  // namespace
