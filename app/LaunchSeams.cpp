#include "app/LaunchSeams.h"

#include "engine/base/Log.h"
#include "engine/node/Scene.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Language.h"

namespace seams
{

std::string currentLanguage()
{
    return Language::shared().current();
}

std::string localise(const std::string& id)
{
    return Language::shared().string(id);
}

bool recordBool(const std::string& key, bool defaultValue)
{
    return defaultValue;
}

void createServiceSingletons() {}

void wireAudioToRecord() {}

void setBackLayerOpacity(int opacity) {}

void registerGameTypes() {}

engine::Scene* createSplashScene()
{
    return nullptr;
}

engine::Scene* createMainScene()
{
    engine::Scene* scene = engine::Scene::create();
    scene->setName("MainGS");
    return scene;
}

void createHeroExp() {}

void pauseAudio()
{
    AudioEngine::shared().pauseAllEffects();
    AudioEngine::shared().pauseBackgroundMusic();
}

void resumeAudio()
{
    AudioEngine::shared().resumeAllEffects();
    AudioEngine::shared().resumeBackgroundMusic();
}

void saveTime() {}

void checkTime() {}

}  // namespace seams
