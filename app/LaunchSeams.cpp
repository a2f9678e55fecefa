#include "app/LaunchSeams.h"

#include "engine/base/Log.h"
#include "engine/node/Scene.h"

namespace seams
{

std::string currentLanguage()
{
    return "en";
}

std::string localise(const std::string& id)
{
    return id;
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

void pauseAudio() {}

void resumeAudio() {}

void saveTime() {}

void checkTime() {}

}  // namespace seams
