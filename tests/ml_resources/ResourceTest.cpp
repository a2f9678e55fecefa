/*
 * Gives each resource test a fresh state by dropping the shared services, the engine caches and
 * the audio backend both before and after the test.
 */
#include "tests/ml_resources/ResourceTest.h"

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/files/FileUtils.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/CustomShadersCache.h"
#include "ml/ImageManager.h"
#include "ml/Language.h"
#include "ml/loadxml/Macros.h"
#include "tests/support/AudioCallbacks.h"

namespace td::test
{

void ResourceTest::SetUp()
{
    EngineTest::SetUp();
    resetServices();
    // Comes after the reset, which replaces the FileUtils instance that resolves resource paths.
    _files.makeResourceRoot();
}

void ResourceTest::TearDown()
{
    resetServices();
    EngineTest::TearDown();
}

void ResourceTest::resetServices()
{
    Singlton<Language>::reset();
    Singlton<ImageManager>::reset();
    Singlton<AudioEngine>::reset();
    Singlton<CustomShadersCache>::reset();
    Language::setDeviceLanguageSource({});
    clearAudioCallbacks();
    engine::AudioEngine::end();
    // The engine owns the backend and this is only a borrowed pointer; clearing it makes the next
    // audio() install a new one.
    _audio = nullptr;
    engine::SpriteFrameCache::resetInstance();
    engine::TextureCache::resetInstance();
    engine::FileUtils::resetInstance();
    xmlLoader::macros::clear();
}

engine::RecordingAudioBackend& ResourceTest::audio()
{
    if (!_audio)
    {
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // Taken before the move, which leaves `backend` empty.
        _audio = backend.get();
        engine::AudioEngine::setBackend(std::move(backend));
    }
    return *_audio;
}

}  // namespace td::test
