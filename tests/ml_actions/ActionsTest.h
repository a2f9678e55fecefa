#pragma once
// A running scene, fresh frame animations, image manager and macros per test, and a resource folder of
// the test's own for sprite sheets and action files.
#include <string>
#include <vector>

#include "engine/sprite/Sprite.h"
#include "ml/IntrusivePtr.h"
#include "tests/support/ScratchResources.h"
#include "tests/support/TestSupport.h"

namespace engine
{
class Action;
class Scene;
}  // namespace engine

namespace td::test
{

class ActionsTest : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A sprite added to the running scene; the test keeps it alive.
    IntrusivePtr<engine::Sprite> addSprite();
    engine::Scene* scene() const { return _scene; }
    // Writes a file under the resource folder.
    void write(const std::string& relative, const std::string& content) const
    {
        _files.write(relative, content);
    }
    // A w x h opaque white PNG under the resource folder.
    void writePng(const std::string& relative, int w, int h) const { _files.writePng(relative, w, h); }
    // A sprite sheet "<key>.plist" of 2 x 2 frames with these names, loaded into the image manager
    // under the key.
    void loadSheet(const std::string& key, const std::vector<std::string>& frames) const;
    // Runs the action on the node and steps `frames` frames of dt.
    void run(engine::Node* node, engine::Action* action, int frames, float dt = 0.1f);

private:
    void resetServices();

    ScratchResources _files{"ml_actions"};
    engine::Scene* _scene = nullptr;
};

}  // namespace td::test
