#include "tests/engine_label/UiTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/label/FontCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/Image.h"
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
    std::string pattern = (std::filesystem::temp_directory_path() / "engine_ui_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _dir = pattern;
    engine::FileUtils::resetInstance();
    engine::FileUtils::getInstance()->setSearchPaths({_dir});
    resetCaches();
    _scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(_scene);
    step(1);
}

void UiTest::TearDown()
{
    EngineTest::TearDown();
    resetCaches();
    engine::FileUtils::resetInstance();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
}

void UiTest::writeText(const std::string& name, const std::string& text) const
{
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::ofstream(path(name), std::ios::binary) << text;
}

void UiTest::writePng(const std::string& name, int w, int h, uint32_t rgba) const
{
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::vector<uint8_t> pixels;
    for (int i = 0; i < w * h; ++i)
        pixels.insert(pixels.end(),
                      {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)});
    ASSERT_TRUE(engine::Image::writeImageFile(path(name), pixels.data(), w, h));
}

void UiTest::copyFile(const std::string& from, const std::string& name) const
{
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::filesystem::copy_file(from, path(name), std::filesystem::copy_options::overwrite_existing);
}

}  // namespace td::test
