/*
 * Gives each test a fresh running scene: SetUp creates it and plays one frame, and addNode then
 * attaches nodes to it, so SetUp must have run first.
 */
#include "tests/engine_actions/ActionTest.h"

#include "engine/director/Director.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"

namespace td::test
{

void ActionTest::SetUp()
{
    EngineTest::SetUp();
    _scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(_scene);
    // The scene switch happens inside the frame.
    step(1);
}

engine::Node* ActionTest::addNode(const engine::Vec2& position)
{
    engine::Node* node = engine::Node::create();
    node->setPosition(position);
    _scene->addChild(node);
    return node;
}

}  // namespace td::test
