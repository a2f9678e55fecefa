#include "tests/ml_resources/ResourceTest.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/files/FileUtils.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/Image.h"
#include "engine/texture/TextureCache.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/CustomShadersCache.h"
#include "ml/ImageManager.h"
#include "ml/Language.h"
#include "ml/loadxml/Macros.h"

namespace fs = std::filesystem;

namespace td::test
{

void ResourceTest::SetUp()
{
    EngineTest::SetUp();
    resetServices();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path root =
        fs::path(::testing::TempDir()) / ("ml_resources_" + std::to_string(::getpid()) + "_" + test->name());
    fs::remove_all(root);
    fs::create_directories(root);
    _root = root.string() + "/";
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(_root);
    engine::FileUtils::getInstance()->setSearchPaths({""});
}

void ResourceTest::TearDown()
{
    resetServices();
    fs::remove_all(_root);
    EngineTest::TearDown();
}

void ResourceTest::resetServices()
{
    Singlton<Language>::reset();
    Singlton<ImageManager>::reset();
    Singlton<AudioEngine>::reset();
    Singlton<CustomShadersCache>::reset();
    Language::setDeviceLanguageSource({});
    AudioEngine::callback_isSoundEnabled({});
    AudioEngine::callback_isMusicEnabled({});
    AudioEngine::callback_setSoundEnabled({});
    AudioEngine::callback_setMusicEnabled({});
    AudioEngine::callback_getSoundVolume({});
    AudioEngine::callback_getMusicVolume({});
    AudioEngine::callback_setSoundVolume({});
    AudioEngine::callback_setMusicVolume({});
    engine::AudioEngine::end();
    _audio = nullptr;
    engine::SpriteFrameCache::resetInstance();
    engine::TextureCache::resetInstance();
    engine::FileUtils::resetInstance();
    xmlLoader::macros::clear();
}

std::string ResourceTest::write(const std::string& relative, const std::string& content) const
{
    fs::path path = fs::path(_root) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

void ResourceTest::writePng(const std::string& relative, int w, int h) const
{
    fs::path path = fs::path(_root) / relative;
    fs::create_directories(path.parent_path());
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
    ASSERT_TRUE(engine::Image::writeImageFile(path.string(), rgba.data(), w, h));
}

engine::RecordingAudioBackend& ResourceTest::audio()
{
    if (!_audio)
    {
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        _audio = backend.get();
        engine::AudioEngine::setBackend(std::move(backend));
    }
    return *_audio;
}

}  // namespace td::test
