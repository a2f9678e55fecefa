#pragma once
// A running scene per test, nodes placed in it, and frame stepping.
#include "engine/base/Types.h"
#include "tests/support/TestSupport.h"

namespace engine
{
class Node;
class Scene;
}  // namespace engine

namespace td::test
{

class ActionTest : public EngineTest
{
protected:
    void SetUp() override;

    // A plain node at `position`, added to the running scene.
    engine::Node* addNode(const engine::Vec2& position = engine::Vec2());
    engine::Scene* scene() const { return _scene; }

private:
    engine::Scene* _scene = nullptr;
};

}  // namespace td::test
