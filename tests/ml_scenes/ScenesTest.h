#pragma once
// A clean engine per test: the shipped resources behind a folder of the test's own (for descriptions it
// writes), fresh resource services and texture cache, and helpers to run a scene and touch it.
#include <string>

#include "engine/base/Types.h"
#include "engine/event/InputInjector.h"
#include "engine/menu/MenuItem.h"
#include "ml/IntrusivePtr.h"
#include "tests/support/ScratchResources.h"
#include "tests/support/TestSupport.h"

namespace engine
{
class Scene;
}

namespace td::test
{

class ScenesTest : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file under the test's own resource folder.
    void write(const std::string& relative, const std::string& content) const
    {
        _files.write(relative, content);
    }
    // Runs the scene (it is on screen after this call).
    void run(engine::Scene* scene);
    engine::InputInjector& input();
    // A plain w x h item centred on its position that counts its activations in `counter`.
    static IntrusivePtr<engine::MenuItem> countingItem(int& counter, float w = 80, float h = 60);

private:
    void resetServices();

    ScratchResources _files{"ml_scenes"};
};

}  // namespace td::test
