// Work runs in an order that does not depend on where the allocator put the objects: actions by the
// order their targets got them, timers by the order they were scheduled. Nodes made into freed memory
// (often below older nodes) must not run first; and a whole busy scene, stepped with fixed times,
// ends in the same state hash in every build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace
{

class OrderTest : public td::test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        _scene = Scene::create();
        Director::getInstance()->runWithScene(_scene);
        step();
    }

    // Nodes in the scene, each made into the memory of a node freed just before, the freed ones taken
    // from the top down: with a reusing allocator each new node sits below the one made before it.
    std::vector<Node*> nodesInReusedMemory(int count)
    {
        std::vector<RefPtr<Node>> freed;
        for (int i = 0; i < count; ++i)
            freed.emplace_back(Node::create());
        AutoreleasePool::shared().clear();
        std::vector<Node*> nodes;
        for (int i = 0; i < count; ++i)
        {
            freed.pop_back();
            nodes.push_back(Node::create());
            _scene->addChild(nodes.back());
        }
        return nodes;
    }

    Scene* _scene = nullptr;
};

TEST_F(OrderTest, ActionsAndTimersRunInTheOrderTheyStartedNotByAddress)
{
    std::vector<Node*> nodes = nodesInReusedMemory(8);
    std::string actions, timers;
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        char name = static_cast<char>('A' + i);
        nodes[i]->runAction(CallFunc::create([&actions, name] { actions += name; }));
        nodes[i]->schedule([&timers, name](float) { timers += name; }, 0.f, 0, 0.f, "once");
    }
    step();
    EXPECT_EQ(actions, "ABCDEFGH");
    EXPECT_EQ(timers, "ABCDEFGH");
}

// 64-bit FNV-1a over integers.
class StateHash
{
public:
    void add(int64_t value)
    {
        for (int i = 0; i < 8; ++i)
        {
            _hash ^= static_cast<uint64_t>(value >> (8 * i)) & 0xFF;
            _hash *= 1099511628211ull;
        }
    }
    // Positions and angles on a grid far finer than a pixel, so that builds agree on the last bits.
    void add(float value) { add(static_cast<int64_t>(std::lround(value * 256.f))); }
    uint64_t value() const { return _hash; }

private:
    uint64_t _hash = 14695981039346656037ull;
};

// A few hundred nodes, each moving and turning forever and calling back, each with a timer; every few
// frames the oldest goes and a new one comes into its freed memory.
class BusyScene
{
public:
    BusyScene(Scene& scene, StateHash& calls) : _scene(scene), _calls(calls) {}

    void spawn()
    {
        int i = _made++;
        Node* node = Node::create();
        node->setPosition(static_cast<float>(i % 20) * 10.f, static_cast<float>(i / 20 % 20) * 10.f);
        _scene.addChild(node, i % 3);
        StateHash& calls = _calls;
        auto* pass = Sequence::create({MoveBy::create(0.5f + static_cast<float>(i % 7) * 0.1f,
                                                      Vec2(static_cast<float>(i % 5 - 2), static_cast<float>(i % 3 - 1))),
                                       RotateBy::create(0.3f, 15.f), CallFunc::create([&calls, i] { calls.add(int64_t(i)); })});
        node->runAction(RepeatForever::create(pass));
        node->schedule(
            [&calls, node, i](float dt) {
                calls.add(int64_t(100000 + i));
                node->setScale(node->getScale() * 0.999f + dt);
            },
            0.05f * static_cast<float>(1 + i % 4), "pulse");
        _live.push_back(node);
    }

    void replaceOldest()
    {
        _live.front()->removeFromParent();
        _live.pop_front();
        spawn();
    }

    void hashNodes(StateHash& hash) const
    {
        for (Node* node : _scene.getChildren())
        {
            hash.add(node->getPositionX());
            hash.add(node->getPositionY());
            hash.add(node->getRotation());
            hash.add(node->getScale());
        }
    }

private:
    Scene& _scene;
    StateHash& _calls;
    std::deque<Node*> _live;
    int _made = 0;
};

// Changes only when what the scene does changes; then the new value is printed by this test.
constexpr uint64_t kBusySceneHash = 0x713050b18f08e4beull;

TEST_F(OrderTest, ABusySceneEndsInTheSameStateHashInEveryBuild)
{
    StateHash calls;
    BusyScene busy(*_scene, calls);
    for (int i = 0; i < 300; ++i)
        busy.spawn();
    for (int frame = 1; frame <= 1000; ++frame)
    {
        step();
        if (frame % 10 == 0)
            busy.replaceOldest();
    }
    StateHash state;
    busy.hashNodes(state);
    state.add(static_cast<int64_t>(calls.value()));
    std::printf("busy scene state hash: 0x%016llx\n", static_cast<unsigned long long>(state.value()));
    EXPECT_EQ(state.value(), kBusySceneHash);
}

}  // namespace
