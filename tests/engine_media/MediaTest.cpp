#include "tests/engine_media/MediaTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/files/FileUtils.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/Image.h"
#include "engine/texture/TextureCache.h"

namespace td::test
{

static void resetMediaCaches()
{
    engine::TextureCache::resetInstance();
    engine::SpriteFrameCache::resetInstance();
    engine::AnimationCache::resetInstance();
    engine::GLProgramCache::resetInstance();
    engine::RenderTexture::setRenderer(nullptr);
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::RGBA8888);
}

void MediaTest::SetUp()
{
    EngineTest::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "engine_media_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _dir = pattern;
    engine::FileUtils::resetInstance();
    engine::FileUtils::getInstance()->setSearchPaths({_dir});
    resetMediaCaches();
}

void MediaTest::TearDown()
{
    // The caches hold nodes' textures and a schedule on the director: gone before the director is.
    resetMediaCaches();
    EngineTest::TearDown();
    engine::FileUtils::resetInstance();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
}

void MediaTest::writeText(const std::string& name, const std::string& text) const
{
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::ofstream(path(name), std::ios::binary) << text;
}

void MediaTest::writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    writeText(name, std::string(bytes.begin(), bytes.end()));
}

std::vector<uint8_t> MediaTest::readBytes(const std::string& name) const
{
    return engine::Image::readFile(path(name));
}

static std::vector<uint8_t> gradient(int w, int h, uint8_t alpha)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {uint8_t(x * 10), uint8_t(y * 10), 100, alpha});
    return rgba;
}

void MediaTest::writePng(const std::string& name, int w, int h, int channels, uint8_t alpha) const
{
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::vector<uint8_t> rgba = gradient(w, h, alpha);
    ASSERT_TRUE(engine::Image::writeImageFile(path(name), rgba.data(), w, h, channels == 4));
}

void MediaTest::writeJpeg(const std::string& name, int w, int h) const
{
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    std::vector<uint8_t> rgba = gradient(w, h, 255);
    ASSERT_TRUE(engine::Image::writeImageFile(path(name), rgba.data(), w, h));
}

}  // namespace td::test
