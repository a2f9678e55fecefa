/*
 * Carries the game from process start to its first scene, and through later pauses and resumes.
 * The launch method fixes the order: seed and resource root, search paths, configuration, services
 * and audio settings, then window, design resolution, XML macros and type registration, and last
 * the scene. The steps pass little to each other directly; they share singletons such as Config,
 * Language, UserData and the Director, so a step moved ahead of the one that fills its singleton
 * reads missing values. The window globals have to be set before launch.
 */
#include "app/AppDelegate.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "app/LaunchSeams.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Backend.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/event/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Scene.h"
#include "engine/texture/ContentScale.h"
#include "game/LevelParams.h"
#include "game/unit/HeroExp.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/DebugIDs.h"
#include "ml/Language.h"
#include "ml/MainThreadFunc.h"
#include "ml/ScreenLayout.h"
#include "ml/SmartScene.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/ParamFile.h"
#include "platform/PlatformServices.h"
#include "scenes/MainGS.h"
#include "support/Achievements.h"
#include "support/ScoreByTime.h"
#include "support/UserData.h"

const char* const kGameFolder = "td";
std::string gamePath;
bool g_isFullscreenMode = false;
engine::Size g_windowSize(1366, 768);

namespace
{

// Developer devices; a build setting.
const char* const kDeveloperDevices[] = {
    "3f2a9c41d07be865", "a81c0e9f4b2d7736", "5d6e1b2c3a4f9087",
    "c0ffee15deadbe01", "7b3e9a0c1d2f4e58", "e4d3c2b1a0f9e8d7",
};

struct ConfigDefault
{
    // Both sides are text, even for numbers and flags; readers convert with get<int>() or
    // get<bool>().
    const char* key;
    const char* value;
};

// In this order; "heroesAvailabled" and "adsTypeBanner" follow in applyConfigurations.
const ConfigDefault kConfigDefaults[] = {
    {"allowAllDevicesToTest", "no"},
    {"startInTestMode", "no"},
    {"useFuel", "yes"},
    {"useStarsForUnlock", "no"},
    {"useAds", "yes"},
    {"useLeaderboards", "no"},
    {"useEula", "no"},
    {"useUsersGift", "no"},
    {"useRateSpeedButton", "no"},
    {"speedRate", "2"},
    {"useDailyReward", "no"},
    {"hideMainLogo", "no"},
    {"desertBuild", "yes"},
    {"hideMoreButton", "no"},
    {"useRateMe", "yes"},
    {"useStatistic", "yes"},
    {"levelMapSize", "1024x768"},
    {"resourceGameSceneFolder", "images/gamescene/"},
    {"resourceHeroRoomFolder", "images/heroroom/"},
    {"designresolution", "default"},
    {"launchversion", "1"},
    {"lab_usepopup", "no"},
    {"SmartSceneOpacityBackLayer", "204"},
    {"towerparameter_maxvalue", "10"},
    {"blockHeroesBeforeFirstWave", "no"},
    {"showAdInPause", "no"},
    {"multipleActiveSkills", "no"},
    {"useFreeCoinsButton", "yes"},
    {"useDialogs", "no"},
    {"instanttowerbuild", "no"},
    {"online_frequencyGameUpdate", "0.5"},
    {"online_disconnectGameDuration", "10"},
    {"online_runbot_duration", "7"},
    {"scrollerEnabled", "no"},
    {"heroesCountSelectMin", "1"},
};

// The main-menu scene, handed over like an engine create(): the director retains it before the frame
// ends. Null when it cannot be built.
engine::Scene* createMainScene()
{
    IntrusivePtr<SmartScene> scene = MainGS::scene();
    if (!scene)
        return nullptr;
    // The local IntrusivePtr gives up its reference on return. This extra one, released later by
    // the autorelease pool, keeps the scene alive until the director holds its own.
    scene->retain();
    scene->autorelease();
    return scene.ptr();
}

}  // namespace

AppDelegate::AppDelegate()
{
    // Done in the constructor so that the ids are known before the launch sequence calls
    // setTestModeActive().
    for (const char* id : kDeveloperDevices)
        DebugIDs::shared().addTestDevice(id);
}

bool AppDelegate::applicationDidFinishLaunching()
{
    // Seeded ahead of the other steps, so none of them draws from an unseeded generator. A seed of
    // 0 selects the clock, so only a nonzero seed repeats a run.
    engine::Random48::global().seed48(_seed != 0 ? _seed : static_cast<long>(std::time(nullptr)));
    Singlton<MainThreadFunc>::shared();
    // An empty root leaves the file utilities' own default in place.
    if (!_resourceRoot.empty())
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(_resourceRoot);
    configurePath();
    // Has to precede the reads of "startInTestMode", "designresolution" and "useLeaderboards"
    // further down, which rely on the defaults set here.
    applyConfigurations();
    createServiceSingletons();
    if (kRegisterThisDeviceAsTest)
        DebugIDs::shared().addTestDevice(DebugIDs::shared().getDeviceID());
    DebugIDs::shared().setTestModeActive(Config::shared().get<bool>("startInTestMode"));
    wireAudioToRecord();
    // Needs the search paths for its translated title, and must come before setDesignResolution(),
    // which reads the frame size of the view made here.
    createWindow();
    setDesignResolution();
    followFrameResizes();
    loadXmlValues();
    registration();
    linkPlugins();
    if (Config::shared().get<bool>("useLeaderboards"))
        platform::PlatformServices::shared().signIn(false);

    engine::Scene* scene = nullptr;
    // The file alone does not decide: when the seam returns null, the launch goes on to the main
    // menu as if there were no splash.
    if (engine::FileUtils::getInstance()->isFileExist("splash/splash.xml"))
        scene = seams::createSplashScene();
    if (!scene)
        scene = createMainScene();
    if (!scene)
    {
        engine::log("AppDelegate: no first scene could be created");
        // The caller must not start the frame loop after this; main() shuts the engine down and
        // exits with 1.
        return false;
    }
    engine::Director::getInstance()->runWithScene(scene);
    engine::log("AppDelegate: running scene [%s]", scene->getName().c_str());
    // Reads the hero level table and unlocks the heroes the passed levels earn.
    HeroExp::shared();
    return true;
}

void AppDelegate::applicationDidEnterBackground()
{
    engine::Director::getInstance()->stopAnimation();
    AudioEngine::shared().pauseAllEffects();
    AudioEngine::shared().pauseBackgroundMusic();
    // The fuel clock's stamp, and with it whatever change waits to be saved.
    ScoreByTime::shared().savetime();
    // Comes last so that the time stamp just recorded is written out too: a process in the
    // background may be ended before it gets another chance to save.
    UserData::shared().flushSave();
}

void AppDelegate::applicationWillEnterForeground()
{
    engine::Director::getInstance()->startAnimation();
    AudioEngine::shared().resumeAllEffects();
    AudioEngine::shared().resumeBackgroundMusic();
    // The counterpart of savetime() in the background handler; the two calls bracket the time
    // spent away.
    ScoreByTime::shared().checktime();
}

void AppDelegate::createServiceSingletons()
{
    // The results are dropped: the calls are made so that the three exist from here on in a fixed
    // order, whichever later code happens to use one first.
    ScoreByTime::shared();
    LevelParams::shared();
    Achievements::shared();
}

void AppDelegate::wireAudioToRecord()
{
    // Every change of a setting is saved (the settings screen does not save by itself); a slider drag
    // once, when the finger lifts.
    auto saved = [](const char* key, auto value)
    {
        // The generic parameter keeps a bool a bool and a float a float, so one lambda serves both
        // the switches and the volumes.
        UserData::shared().write(key, value);
        UserData::shared().requestSave();
    };
    // The getters read the record whenever they are called. The second argument answers for a key
    // not yet stored, so a new player starts with sound and music on, sound at 1 and music at 0.3.
    AudioEngine::callback_isSoundEnabled([] { return UserData::shared().get("sound_enabled", true); });
    AudioEngine::callback_isMusicEnabled([] { return UserData::shared().get("music_enabled", true); });
    AudioEngine::callback_setSoundEnabled([saved](bool on) { saved("sound_enabled", on); });
    AudioEngine::callback_setMusicEnabled([saved](bool on) { saved("music_enabled", on); });
    AudioEngine::callback_getSoundVolume([] { return UserData::shared().get("sound_volume", 1.f); });
    AudioEngine::callback_getMusicVolume([] { return UserData::shared().get("music_volume", 0.3f); });
    AudioEngine::callback_setSoundVolume([saved](float volume) { saved("sound_volume", volume); });
    AudioEngine::callback_setMusicVolume([saved](float volume) { saved("music_volume", volume); });
}

std::vector<std::string> searchPathsFor(const std::string& folder, const std::string& language)
{
    auto join = [](const std::string& base, const std::string& leaf) {
        // No slash after an empty base: "" and "en" give "en", a path relative to the resource
        // root, where "/en" would be absolute.
        return base + (base.empty() ? "" : "/") + leaf;
    };
    // The single empty base stands for the resource root. A further base would add four paths of
    // its own, searched after these.
    const std::string bases[] = {""};
    std::vector<std::string> withFolder;
    for (const std::string& base : bases)
    {
        // Folder before bare base, so a build's own file hides the shared one of the same name.
        // With "td" and "en" this list is "td", "", and the second loop turns it into "td/en",
        // "td", "en", "".
        withFolder.push_back(join(base, folder));
        withFolder.push_back(base);
    }
    std::vector<std::string> paths;
    for (const std::string& entry : withFolder)
    {
        paths.push_back(join(entry, language));
        paths.push_back(entry);
    }
    return paths;
}

void AppDelegate::configurePath()
{
    const std::string folder = gamePath.empty() ? std::string(kGameFolder) : gamePath;
    // The paths are built for the language current at this moment; a later change of language
    // reaches them only when they are set again.
    engine::FileUtils::getInstance()->setSearchPaths(searchPathsFor(folder, Language::shared().current()));
}

void AppDelegate::applyConfigurations()
{
    Config& config = Config::shared();
    for (const ConfigDefault& d : kConfigDefaults)
        config.setDefaultValue(d.key, d.value);
    // Depends on another setting, the configured heroesCount, and so cannot stand in the constant
    // table.
    config.setDefaultValue("heroesAvailabled", config.get("heroesCount"));
    bool useFuel = config.get<bool>("useFuel");
    // The flag and its opposite are both published, so XML can name the case it wants without
    // having to negate a value.
    xmlLoader::macros::set("use_fuel", toStr<bool>(useFuel));
    xmlLoader::macros::set("unuse_fuel", toStr<bool>(!useFuel));
    config.setDefaultValue("adsTypeBanner", "none");
    SmartScene::setOpacityBackLayer(config.get<int>("SmartSceneOpacityBackLayer"));
    // Runs after the defaults are set, so that they become macros as well and XML can refer to a
    // setting by its key.
    for (const auto& [key, value] : config)
        xmlLoader::macros::set(key, value);
}

void AppDelegate::loadXmlValues()
{
    using xmlLoader::macros::set;
    set("sound_dir", "audio/sound/");
    set("sound_ext", ".mp3");
    set("music_dir", "audio/music/");
    set("music_ext", ".mp3");
    ParamCollection sounds;
    xmlLoader::load_paramcollection(sounds, "ini/sounds.xml");
    for (const auto& [name, value] : sounds)
        set(name, value);
    set("PLATFORM_MOBILE", "yes");
    set("PLATFORM_ANDROID", "yes");
    // This key has no entry in kConfigDefaults, so without a configured value the outcome is
    // whatever get<bool>() returns for a missing key.
    bool heroRoom = Config::shared().get<bool>("useHeroRoom");
    set("USE_HEROROOM", toStr<bool>(heroRoom));
    set("NOUSE_HEROROOM", toStr<bool>(!heroRoom));
}

void AppDelegate::linkPlugins()
{
    // Read for the advertising bridge, which decides on its own for now.
    Config& config = Config::shared();
    for (const char* key : {"adsTypeInterstitial", "adsTypeRewardVideo", "adsTypeOfferWall", "adsTypeBanner"})
        config.get(key);
}

void createWindow()
{
    engine::Director* director = engine::Director::getInstance();
    // A view that already exists is kept as it is; then only the frame interval below is set.
    if (!director->getOpenGLView())
    {
        std::string title = Language::shared().string("window_title");
        // The stored choice wins; the value set before launch serves only as the fallback for a
        // record without one.
        g_isFullscreenMode = UserData::shared().get("fullscreen", g_isFullscreenMode);
        auto view = std::make_unique<engine::View>(title, g_windowSize, g_isFullscreenMode);
        view->setFrameZoomFactor(1.f);
        // A failure is only logged. The view still goes to the director, because the design
        // resolution and the layout need its frame size even when nothing is shown.
        if (!director->getBackend()->createWindow(*view))
            engine::log("createWindow: the window could not be created; running without one");
        director->setView(std::move(view));
    }
    director->setAnimationInterval(1.0 / 60.0);
}

engine::Size designResolutionFor(const engine::Size& frame, bool byHeight)
{
    // Both sides must be positive; fitDesignResolution() checks this before it calls.
    float aspect = frame.width / frame.height;
    if (byHeight)
        return engine::Size(768.f * aspect, 768.f);
    // The width a 768-high design would have, kept within 1024..1136: a 4:3 screen gets 1024 x 768,
    // a wide one 1136 and a height to match its aspect.
    float width = std::min(std::max(768.f * aspect, 1024.f), 1136.f);
    // Dividing by the same aspect gives the design the frame's shape, so SHOW_ALL has no borders
    // to leave. A 1366 x 768 frame has aspect 1.779: the width 1366 is cut to 1136 and the height
    // becomes about 639. With byHeight it stays 1366 x 768.
    return engine::Size(width, width / aspect);
}

namespace
{
// The design resolution for the view's frame; false without a view or frame.
bool fitDesignResolution()
{
    engine::View* view = engine::Director::getInstance()->getOpenGLView();
    if (!view)
        return false;
    engine::Size frame = view->getFrameSize();
    if (frame.width <= 0 || frame.height <= 0)
        return false;
    // Only the exact text "byheight" selects the fixed height; "default" or another value gets the
    // clamped width.
    engine::Size design = designResolutionFor(frame, Config::shared().get("designresolution") == "byheight");
    view->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::SHOW_ALL);
    return true;
}
}  // namespace

void setDesignResolution()
{
    // The scale is read after the fit because it depends on the design size just set. Resizes call
    // fitDesignResolution() directly and so leave the content scale alone.
    if (fitDesignResolution())
        engine::ContentScale::set(engine::Director::getInstance()->getOpenGLView()->getScaleX());
}

void followFrameResizes()
{
    // Meant to be called once per launch: each call adds another listener, and a resize would then
    // lay the scene out repeatedly.
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        engine::kEventFrameResized,
        [](engine::EventCustom*)
        {
            // The art stays at the scale it was read at: what is loaded already is not read again.
            if (!fitDesignResolution())
                return;
            // Null when a resize arrives before a scene runs; the new design resolution is set all
            // the same.
            if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
                ScreenLayout::fit(*scene);
        });
}

void registration()
{
    // Runs before the first scene is created, so the types are already booked when content asks
    // for them.
    seams::registerGameTypes();
    seams::connectTutorials();
}
