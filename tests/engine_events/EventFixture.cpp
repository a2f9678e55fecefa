/*
 * Starts a named scene before each test and builds touch listeners that append a line to the
 * shared _trace for each phase they hear. SetUp has to run first, because the scene and the
 * dispatcher that tests use belong to the engine it starts. Both listener helpers go through
 * makeTracer and differ only in how they register the result, by node or by fixed priority.
 */
#include "tests/engine_events/EventFixture.h"

#include "engine/director/Director.h"

using namespace engine;

namespace td::test
{

void EventFixture::SetUp()
{
    EngineTest::SetUp();
    _scene = Scene::create();
    _scene->setName("scene");
    Director::getInstance()->runWithScene(_scene);
    step(1);
}

EventDispatcher& EventFixture::dispatcher()
{
    return *Director::getInstance()->getEventDispatcher();
}

InputInjector& EventFixture::input()
{
    return InputInjector::current();
}

Node* EventFixture::addNode(Node* parent, const std::string& name, int z)
{
    Node* node = Node::create();
    parent->addChild(node, z, name);
    return node;
}

// The name and the claim flag are captured by value, since callers pass temporaries and the
// callbacks run after this returns. What began returns decides the claim; without one, moved and
// ended do not follow. The listener comes back unregistered.
EventListenerTouchOneByOne* EventFixture::makeTracer(const std::string& name, bool claims, bool swallows)
{
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallows);
    listener->onTouchBegan = [this, name, claims](Touch*, Event*)
    {
        _trace.push_back(name + ":began");
        return claims;
    };
    listener->onTouchMoved = [this, name](Touch*, Event*) { _trace.push_back(name + ":moved"); };
    listener->onTouchEnded = [this, name](Touch*, Event*) { _trace.push_back(name + ":ended"); };
    listener->onTouchCancelled = [this, name](Touch*, Event*) { _trace.push_back(name + ":cancelled"); };
    return listener;
}

EventListenerTouchOneByOne* EventFixture::traceTouches(Node* node, const std::string& name, bool claims,
                                                       bool swallows)
{
    auto* listener = makeTracer(name, claims, swallows);
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

EventListenerTouchOneByOne* EventFixture::traceTouchesFixed(int priority, const std::string& name,
                                                            bool claims, bool swallows)
{
    auto* listener = makeTracer(name, claims, swallows);
    dispatcher().addEventListenerWithFixedPriority(listener, priority);
    return listener;
}

}  // namespace td::test
