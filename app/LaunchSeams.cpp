#include "app/LaunchSeams.h"

#include <list>
#include <vector>

#include "engine/base/Log.h"
#include "engine/node/Scene.h"
#include "game/LevelParams.h"
#include "game/tower.h"
#include "game/unit/HeroExp.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Language.h"
#include "ml/SmartScene.h"
#include "scenes/MainGS.h"
#include "scenes/lab/LaboratoryTowerItem.h"
#include "scenes/rewards/RouleteActivatorNode.h"
#include "support/Award.h"
#include "support/Achievements.h"
#include "support/ScoreByTime.h"
#include "support/UserData.h"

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
    return UserData::shared().get(key, defaultValue);
}

void createServiceSingletons()
{
    ScoreByTime::shared();
    LevelParams::shared();
    Achievements::shared();
}

void wireAudioToRecord()
{
    // Every change of a setting is saved at once: the settings screen does not save by itself.
    auto saved = [](const char* key, auto value)
    {
        UserData::shared().write(key, value);
        UserData::shared().save();
    };
    AudioEngine::callback_isSoundEnabled([] { return UserData::shared().get("sound_enabled", true); });
    AudioEngine::callback_isMusicEnabled([] { return UserData::shared().get("music_enabled", true); });
    AudioEngine::callback_setSoundEnabled([saved](bool on) { saved("sound_enabled", on); });
    AudioEngine::callback_setMusicEnabled([saved](bool on) { saved("music_enabled", on); });
    AudioEngine::callback_getSoundVolume([] { return UserData::shared().get("sound_volume", 1.f); });
    AudioEngine::callback_getMusicVolume([] { return UserData::shared().get("music_volume", 0.3f); });
    AudioEngine::callback_setSoundVolume([saved](float volume) { saved("sound_volume", volume); });
    AudioEngine::callback_setMusicVolume([saved](float volume) { saved("music_volume", volume); });
}

void setBackLayerOpacity(int opacity)
{
    SmartScene::setOpacityBackLayer(opacity);
}

void registerGameTypes()
{
    Award::bookTypes();
    AwardTowerUpgrade::setTowerNames(
        []
        {
            std::list<std::string> towers;
            mlTowersInfo::shared().fetch(towers);
            return std::vector<std::string>(towers.begin(), towers.end());
        });
    LaboratoryTowerItem::bookType();
    RouleteActivatorNode::bookType();
}

engine::Scene* createSplashScene()
{
    return nullptr;
}

engine::Scene* createMainScene()
{
    IntrusivePtr<SmartScene> scene = MainGS::scene();
    if (!scene)
        return nullptr;
    // Handed over like an engine create(): the director retains it before the frame ends.
    scene->retain();
    scene->autorelease();
    return scene.ptr();
}

void createHeroExp()
{
    HeroExp::shared();
}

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

void saveTime()
{
    ScoreByTime::shared().savetime();
}

void checkTime()
{
    ScoreByTime::shared().checktime();
}

}  // namespace seams
