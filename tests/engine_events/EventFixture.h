#pragma once
// A running scene plus listeners that write what they hear into one trace.
#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/InputInjector.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "tests/support/TestSupport.h"

namespace td::test
{

class EventFixture : public EngineTest
{
protected:
    void SetUp() override;

    engine::EventDispatcher& dispatcher();
    engine::InputInjector& input();

    // A plain node added to `parent` with the given z order and name.
    engine::Node* addNode(engine::Node* parent, const std::string& name, int z = 0);
    // A one-by-one listener on `node` that traces "name:began" etc. and claims when `claims` is true.
    engine::EventListenerTouchOneByOne* traceTouches(engine::Node* node, const std::string& name,
                                                     bool claims = false, bool swallows = false);
    // The same with a fixed priority instead of a node.
    engine::EventListenerTouchOneByOne* traceTouchesFixed(int priority, const std::string& name,
                                                          bool claims = false, bool swallows = false);

    engine::Scene* _scene = nullptr;
    std::vector<std::string> _trace;

private:
    engine::EventListenerTouchOneByOne* makeTracer(const std::string& name, bool claims, bool swallows);
};

}  // namespace td::test
