/*
 * Starts the whole game inside a test and lets the test act as its player. Set-up clears the
 * shared services and points the file lookup at a scratch folder before the launch; the launch
 * hands a backend to the director, runs the app's start and steps until the title takes input.
 * Helpers then turn nodes into scene points and feed taps, drags and keys to the input injector.
 * Tear-down takes the scenes away before the services and the folder.
 */
#include "tests/title_screen/TitleLaunch.h"

#include <cstdlib>

#include "app/AppDelegate.h"
#include "engine/director/Director.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/InputInjector.h"
#include "engine/files/FileUtils.h"
#include "engine/label/FontCache.h"
#include "engine/node/Layer.h"
#include "engine/render/GLProgramCache.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "game/LevelParams.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Config.h"
#include "ml/CustomShadersCache.h"
#include "ml/ImageManager.h"
#include "ml/Language.h"
#include "ml/MainThreadFunc.h"
#include "ml/NodeHelpers.h"
#include "ml/loadxml/Macros.h"
#include "support/Achievements.h"
#include "support/ScoreByTime.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/support/AudioCallbacks.h"


namespace td::test
{

bool QueuedInputBackend::pollEvents()
{
    // The queue is emptied before the callbacks run, so input queued by a callback waits for the
    // next poll and does not disturb this loop.
    std::vector<std::function<void()>> input = std::move(_queued);
    _queued.clear();
    for (auto& feed : input)
        feed();
    return HeadlessBackend::pollEvents();
}

void TitleLaunch::SetUp()
{
    EngineTest::SetUp();
    // No view: the launch makes its own window size and design resolution.
    engine::Director::resetInstance();
    _writable = std::make_unique<ScratchResources>("title_screen");
    // Services left from an earlier test go before the new writable path is set, so those created
    // later start from the scratch folder.
    resetServices();
    engine::FileUtils::resetInstance();
    engine::FileUtils::getInstance()->setWritablePath(_writable->path());
    Language::setDeviceLanguageSource([] { return DeviceLanguage::English; });
}

void TitleLaunch::TearDown()
{
    // The scenes go first, while the services their nodes may use still exist.
    engine::Director::resetInstance();
    resetServices();
    Language::setDeviceLanguageSource({});
    engine::FileUtils::resetInstance();
    // The folder is removed only after the services and FileUtils are reset, so a record written
    // during the reset still has its place.
    _writable.reset();
    EngineTest::TearDown();
}

void TitleLaunch::resetServices()
{
    // Dependants first: the fuel timer writes into the record when it goes.
    Singlton<ScoreByTime>::reset();
    Singlton<Achievements>::reset();
    Singlton<LevelParams>::reset();
    Singlton<ScoreCounter>::reset();
    Singlton<UserData>::reset();
    Singlton<AudioEngine>::reset();
    clearAudioCallbacks();
    Singlton<Language>::reset();
    Singlton<ImageManager>::reset();
    Singlton<CustomShadersCache>::reset();
    Singlton<MainThreadFunc>::reset();
    Singlton<Config>::reset();
    xmlLoader::macros::clear();
    engine::TextureCache::resetInstance();
    engine::SpriteFrameCache::resetInstance();
    engine::GLProgramCache::resetInstance();
    engine::FontCache::resetInstance();
}

bool TitleLaunch::launch(std::unique_ptr<engine::Backend> backend)
{
    if (!start(std::move(backend)))
        return false;
    waitForTitle();
    return true;
}

bool TitleLaunch::launch()
{
    if (!start())
        return false;
    waitForTitle();
    return true;
}

void TitleLaunch::waitForTitle()
{
    // The limit of 300 frames is 5 seconds at 1/60 s; reaching it ends the wait without a failure,
    // so callers that depend on the title being ready check it themselves.
    for (int frame = 0; frame < 300 && title().isHoldingInput(); ++frame)
        step();
}

bool TitleLaunch::start(std::unique_ptr<engine::Backend> backend)
{
    engine::Director::getInstance()->setBackend(std::move(backend));
    AppDelegate app;
    // A fixed seed makes the random choices repeat from run to run.
    app.setRandomSeed(42);
    app.setResourceRoot(std::string(TD_RESOURCES) + "/");
    if (!app.applicationDidFinishLaunching())
        return false;
    // One frame lets the director make the launched scene the running one, which the next line
    // checks.
    step();
    return dynamic_cast<SmartScene*>(engine::Director::getInstance()->getRunningScene()) != nullptr;
}

bool TitleLaunch::start()
{
    auto backend = std::make_unique<QueuedInputBackend>();
    // Borrowed from the backend that the director is about to own; the other overload leaves this
    // pointer alone.
    _queuedInput = backend.get();
    return start(std::move(backend));
}

SmartScene& TitleLaunch::scene()
{
    auto* running = dynamic_cast<SmartScene*>(engine::Director::getInstance()->getRunningScene());
    TD_ASSERT(running != nullptr);
    return *running;
}

MainGS& TitleLaunch::title()
{
    auto* layer = dynamic_cast<MainGS*>(scene().getMainLayer());
    TD_ASSERT(layer != nullptr);
    return *layer;
}

engine::Layer* TitleLaunch::topWindow()
{
    SmartScene& running = scene();
    TD_ASSERT(running.getLevelsCount() > 0);
    // Levels count from 0, so the top one is the count less one, and its last layer is the window
    // added last.
    return running.getLevel(running.getLevelsCount() - 1).back().ptr();
}

engine::Vec2 TitleLaunch::pointOf(const engine::Node* node, float fx, float fy)
{
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width * fx, size.height * fy));
}

engine::Rect TitleLaunch::boxOf(const engine::Node* node)
{
    // Built from two opposite corners, so the box fits a node that is not rotated.
    const engine::Vec2 low = pointOf(node, 0, 0), high = pointOf(node, 1, 1);
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

engine::Vec2 TitleLaunch::centreOf(const engine::Node* node)
{
    return pointOf(node, 0.5f, 0.5f);
}

void TitleLaunch::tapNode(engine::Node* root, const std::string& path)
{
    engine::Node* node = getNodeByPath(root, path);
    ASSERT_NE(node, nullptr) << path;
    tapAt(centreOf(node));
}

void TitleLaunch::tapAt(const engine::Vec2& point)
{
    engine::InputInjector::current().tap(point);
}

void TitleLaunch::drag(const engine::Vec2& from, const engine::Vec2& to, int steps)
{
    std::vector<engine::Vec2> path;
    // Yields `steps` + 1 points, both ends included: 8 steps give fractions 0, 1/8 and so on up to
    // 1. `steps` must be positive, as it is the divisor.
    for (int i = 0; i <= steps; ++i)
        path.push_back(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    engine::InputInjector::current().drag(path);
}

void TitleLaunch::pressBack()
{
    engine::InputInjector::current().keyTyped(engine::EventKeyboard::KeyCode::KEY_BACK);
}

}  // namespace td::test
