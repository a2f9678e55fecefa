/*
 * Gives each test empty caches, a scratch folder as the only search path and a running scene, and
 * takes them away afterwards.
 */
#include "tests/engine_label/UiTest.h"

#include <filesystem>

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/label/FontCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"

namespace td::test
{

static void resetCaches()
{
    engine::FontCache::resetInstance();
    engine::TextureCache::resetInstance();
    engine::SpriteFrameCache::resetInstance();
}

void UiTest::SetUp()
{
    EngineTest::SetUp();
    _files.makeOnlySearchPath();
    // Done before the scene starts, so nothing is served from an earlier test.
    resetCaches();
    _scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(_scene);
    step(1);
}

void UiTest::TearDown()
{
    // The engine is torn down first, then the caches, and last the file lookup with its scratch
    // search path.
    EngineTest::TearDown();
    resetCaches();
    engine::FileUtils::resetInstance();
}

void UiTest::copyFile(const std::string& from, const std::string& name) const
{
    // Copying does not create missing folders, so they are made first.
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::filesystem::copy_file(from, path(name), std::filesystem::copy_options::overwrite_existing);
}

}  // namespace td::test
