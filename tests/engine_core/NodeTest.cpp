/*
 * Builds small node trees and checks what they report: geometry, child order, lifecycle, and when
 * timers run. Geometry tests work on loose nodes, mostly with float tolerances because turns leave
 * rounding errors. Lifecycle and timer tests first call runScene(), attach nodes to the returned
 * scene and then drive frames with step(), counting callbacks in local variables captured by
 * reference. A RefPtr holds the root or a detached node, while children are left to their parents,
 * so raw child pointers are good only while something still owns them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/node/Layer.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace
{

class NodeTest : public td::test::EngineTest
{
protected:
    // Steps once after handing the scene to the director, so that it is already running when a
    // test adds nodes: addChild() on it then enters the new node at once. The returned pointer
    // carries no ownership.
    Scene* runScene()
    {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        step();
        return scene;
    }
};

// Records the order of lifecycle calls across a tree.
class TracingNode : public Node
{
public:
    // The trace is borrowed, not copied, and both lifecycle methods write to it. It must therefore
    // outlive the last enter or exit of the node.
    static TracingNode* create(std::vector<std::string>* trace, const std::string& name)
    {
        auto* node = new TracingNode();
        node->_trace = trace;
        node->setName(name);
        node->autorelease();
        return node;
    }
    void onEnter() override
    {
        // Recorded before the base call, which enters the children, so a parent's line comes ahead
        // of its children's. onExit() does the reverse, base call first, so that a parent's line
        // follows theirs.
        _trace->push_back("enter " + getName());
        Node::onEnter();
    }
    void onExit() override
    {
        Node::onExit();
        _trace->push_back("exit " + getName());
    }

private:
    std::vector<std::string>* _trace = nullptr;
};

}  // namespace

TEST_F(NodeTest, BoundingBoxFollowsAnchorScaleAndRotation)
{
    struct Case
    {
        Vec2 position, anchor;
        float scaleX, scaleY, rotation;
        Rect expected;
    };
    // The node is 40x20. With a middle anchor and scaleX 2 the box is 80 wide and starts at 100 -
    // 40 = 60; scaleX -1 mirrors it about the anchor, so the box stays the same and its width
    // positive. A quarter turn about the middle swaps the sides around (100, 50), giving 90..110
    // by 30..70. In the last case the turn is about the corner: (40, 0) goes to (0, -40) and (0,
    // 20) to (20, 0), hence the origin (0, -40).
    const Case cases[] = {
        {{100, 50}, {0, 0}, 1, 1, 0, {100, 50, 40, 20}},
        {{100, 50}, {0.5f, 0.5f}, 1, 1, 0, {80, 40, 40, 20}},
        {{100, 50}, {0.5f, 0.5f}, 2, 1, 0, {60, 40, 80, 20}},
        {{100, 50}, {0.5f, 0.5f}, -1, 1, 0, {80, 40, 40, 20}},
        {{100, 50}, {0.5f, 0.5f}, 1, 1, 90, {90, 30, 20, 40}},
        {{0, 0}, {0, 0}, 1, 1, 90, {0, -40, 20, 40}},
    };
    for (const Case& c : cases)
    {
        RefPtr<Node> node = Node::create();
        node->setContentSize(Size(40, 20));
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        Rect box = node->getBoundingBox();
        EXPECT_TRUE(box.origin.equals(c.expected.origin, 1e-3f) && box.size.equals(c.expected.size, 1e-3f))
            << "rotation " << c.rotation << " scale " << c.scaleX << ": got " << box.origin.x << ","
            << box.origin.y << " " << box.size.width << "x" << box.size.height;
    }
}

TEST_F(NodeTest, RotationIsClockwise)
{
    RefPtr<Node> node = Node::create();
    node->setRotation(90);
    // The node's x axis points down the screen after a clockwise quarter turn.
    Vec2 p = node->convertToWorldSpace(Vec2(10, 0));
    EXPECT_TRUE(p.equals(Vec2(0, -10), 1e-4f));
}

TEST_F(NodeTest, WorldAndNodeSpaceAreInverse)
{
    RefPtr<Node> parent = Node::create();
    parent->setPosition(200, 100);
    // Uneven and negative scale, combined with a turn here and a skew on the child, makes the
    // order of the transforms matter: an inverse that undoes them in the wrong order would not
    // return to the starting point.
    parent->setScale(2.f, -0.5f);
    parent->setRotation(30);
    Node* child = Node::create();
    child->setPosition(10, 20);
    child->setContentSize(Size(30, 30));
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    child->setSkewX(10);
    parent->addChild(child);
    Vec2 world(321, -45);
    EXPECT_TRUE(child->convertToWorldSpace(child->convertToNodeSpace(world)).equals(world, 1e-3f));
    // The AR form measures from the anchor, so its zero point is the child's position, (10, 20) in
    // the parent's space, whatever the child's size, anchor or skew.
    EXPECT_TRUE(child->convertToWorldSpaceAR(Vec2()).equals(parent->convertToWorldSpace(Vec2(10, 20)), 1e-3f));
}

// Node space is kept between conversions: each change anywhere up the chain must show in the next one.
TEST_F(NodeTest, NodeSpaceFollowsEveryChangeUpTheChain)
{
    struct Case
    {
        const char* what;
        std::function<void(Node& grandparent, Node& parent, Node& child, Node& other)> change;
    };
    const std::vector<Case> cases = {
        {"grandparent moved", [](Node& g, Node&, Node&, Node&) { g.setPosition(-40, 7); }},
        {"grandparent turned", [](Node& g, Node&, Node&, Node&) { g.setRotation(45); }},
        {"parent scaled", [](Node& g, Node& p, Node&, Node&) { p.setScale(3.f); }},
        {"parent skewed", [](Node& g, Node& p, Node&, Node&) { p.setSkewY(12); }},
        {"child's anchor", [](Node&, Node&, Node& c, Node&) { c.setAnchorPoint(Vec2(1, 1)); }},
        {"child's size", [](Node&, Node&, Node& c, Node&) { c.setContentSize(Size(80, 8)); }},
        {"moved to another parent", [](Node&, Node&, Node& c, Node& o) {
             // Between the removal and the new addChild() no parent owns the child; this reference
             // carries it across.
             RefPtr<Node> keep(&c);
             c.removeFromParentAndCleanup(false);
             o.addChild(&c);
         }},
        {"parent taken out of the tree", [](Node&, Node& p, Node&, Node&) {
             RefPtr<Node> keep(&p);
             p.removeFromParentAndCleanup(false);
         }},
    };
    // A fresh tree is built for each case, so one change can't hide or undo the effect of another.
    for (const auto& c : cases)
    {
        RefPtr<Node> grandparent = Node::create();
        grandparent->setPosition(100, 50);
        Node* parent = Node::create();
        parent->setPosition(10, 20);
        parent->setRotation(30);
        grandparent->addChild(parent);
        Node* child = Node::create();
        child->setContentSize(Size(20, 20));
        child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        child->setPosition(5, 5);
        parent->addChild(child);
        RefPtr<Node> other = Node::create();
        other->setPosition(300, 300);
        Vec2 world(123, 77);
        // This first conversion is needed even apart from its value: it makes the nodes store
        // their spaces, so that a change which fails to mark them outdated shows up below.
        Vec2 before = child->convertToNodeSpace(world);
        c.change(*grandparent, *parent, *child, *other);
        Vec2 after = child->convertToNodeSpace(world);
        // Both checks are needed. If both directions used the same outdated transform, the round
        // trip would still return to the world point; only the comparison with the earlier result
        // reveals that nothing was recomputed.
        EXPECT_FALSE(after.equals(before, 1e-3f)) << c.what;
        EXPECT_TRUE(child->convertToWorldSpace(after).equals(world, 1e-3f)) << c.what;
    }
}

TEST_F(NodeTest, LayersIgnoreTheirAnchorForPosition)
{
    RefPtr<Layer> layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
    layer->setPosition(10, 10);
    // The layer's own origin lands exactly on its position. A middle anchor applied to a 1024x768
    // node would have put it at (10 - 512, 10 - 384) = (-502, -374).
    EXPECT_TRUE(layer->convertToWorldSpace(Vec2()).equals(Vec2(10, 10)));
}

TEST_F(NodeTest, ChildrenSortByZThenArrival)
{
    RefPtr<Node> parent = Node::create();
    const std::pair<const char*, int> order[] = {{"a", 1}, {"b", -1}, {"c", 1}, {"d", 0}};
    for (auto [name, z] : order)
    {
        Node* n = Node::create();
        parent->addChild(n, z, name);
    }
    // The z value stays 1, yet the call counts as a new arrival: "a" moves behind "c", which
    // shares its z. The order goes from b, d, a, c to b, d, c, a.
    parent->reorderChild(parent->getChildByName("a"), 1);
    std::string names;
    for (Node* child : parent->getChildren())
        names += child->getName();
    EXPECT_EQ(names, "bdca");
    EXPECT_EQ(parent->getChildByName("c")->getLocalZOrder(), 1);
}

TEST_F(NodeTest, ChildLookupByNameAndTag)
{
    RefPtr<Node> parent = Node::create();
    Node* n = Node::create();
    // An integer third argument sets the tag, whereas a string there sets the name, so the name
    // has to be given separately.
    parent->addChild(n, 0, 7);
    n->setName("seven");
    EXPECT_EQ(parent->getChildByTag(7), n);
    EXPECT_EQ(parent->getChildByName("seven"), n);
    EXPECT_EQ(parent->getChildByName("none"), nullptr);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, CascadingColourAndOpacity)
{
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // no cascade yet
    // Switching the cascade on must update children already attached, without another
    // setOpacity(). The two values multiply as fractions of 255: 128 * 128 / 255 is about 64.
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(255, 255, 255));
    // White is the neutral factor, so the parent's colour comes through unchanged. The cascade
    // touches only the displayed colour; the child's own stays white.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    EXPECT_EQ(child->getColor(), Color3B::WHITE);
}

TEST_F(NodeTest, EnterGoesParentFirstAndExitChildrenFirst)
{
    Scene* scene = runScene();
    std::vector<std::string> trace;
    TracingNode* parent = TracingNode::create(&trace, "parent");
    // The parent isn't in the scene yet, so this records nothing. Both enter lines come from the
    // scene's addChild() below.
    parent->addChild(TracingNode::create(&trace, "child"));
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    parent->removeFromParent();
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(trace, (std::vector<std::string>{"enter parent", "enter child", "exit child", "exit parent"}));
}

TEST_F(NodeTest, ExitOnAnAttachedNodePausesItsSubtreeAndEnterResumes)
{
    Scene* scene = runScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, "tick");
    step(2);
    EXPECT_EQ(ticks, 2);
    // Called directly, without removal: the parent stays attached, but the pause must reach the
    // child that owns the timer. The count stays at 2 over three frames and goes to 3 after
    // onEnter(), so the skipped frames aren't made up.
    parent->onExit();
    step(3);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(parent->getParent(), scene);
    parent->onEnter();
    step(1);
    EXPECT_EQ(ticks, 3);
}

TEST_F(NodeTest, TimersDoNotRunBeforeTheNodeEntersAScene)
{
    Scene* scene = runScene();
    // Nothing in the scene owns the node during the first two frames, so the test has to.
    RefPtr<Node> node = Node::create();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    step(2);
    EXPECT_EQ(ticks, 0);
    scene->addChild(node);
    step(2);
    // Four frames have passed but only the two after addChild() count: the timer waited paused,
    // and was neither dropped nor run late.
    EXPECT_EQ(ticks, 2);
}

TEST_F(NodeTest, RemovingWithCleanupStopsTimers)
{
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->schedule([](float) {}, "tick");
    // Removal gives up the parent's reference; this one keeps the node valid for the question that
    // follows.
    RefPtr<Node> keep(node);
    node->removeFromParentAndCleanup(true);
    EXPECT_FALSE(node->isScheduled("tick"));
}

TEST_F(NodeTest, UpdateRunsEveryFrameWhileRunning)
{
    struct Counter : Node
    {
        int frames = 0;
        float time = 0;
        void update(float dt) override
        {
            ++frames;
            time += dt;
        }
    };
    Scene* scene = runScene();
    // Node::create() would build a plain Node, so the subclass is made with new and handed to the
    // autorelease pool; the scene then takes its own reference.
    auto* counter = new Counter();
    counter->autorelease();
    scene->addChild(counter);
    counter->scheduleUpdate();
    step(10, 0.1f);
    EXPECT_EQ(counter->frames, 10);
    // 0.1 has no exact float form, so ten additions reach 1 only approximately.
    EXPECT_NEAR(counter->time, 1.f, 1e-5f);
}

TEST_F(NodeTest, GetSceneFindsTheRoot)
{
    Scene* scene = runScene();
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    // The topmost ancestor here is a plain node, which must give null rather than pass for a
    // scene.
    EXPECT_EQ(b->getScene(), nullptr);
    scene->addChild(a);
    EXPECT_EQ(b->getScene(), scene);
}

TEST_F(NodeTest, APausedNodeKeepsNewActionsAndTimersPaused)
{
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->pause();
    int ticks = 0;
    // Scheduled after the pause, so the node's paused state has to be applied to a timer that did
    // not exist when pause() was called.
    node->schedule([&](float) { ++ticks; }, "tick");
    step(2);
    EXPECT_EQ(ticks, 0);
    node->resume();
    step(1);
    EXPECT_EQ(ticks, 1);
}
