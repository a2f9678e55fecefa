/*
 * Takes a test from the title screen to a running battle and gives it handles on that battle.
 * launchBattle starts the title and quiets the record, then playLevel goes through the map and the
 * loading scene. The accessors build on one another from the running scene down to the board, so
 * they assert unless a battle is on screen. Process-wide singletons carry state between tests, and
 * both SetUp and TearDown reset them.
 */
#include "tests/battle_scene/BattleLaunch.h"

#include "engine/director/Director.h"
#include "engine/texture/TextureCache.h"
#include "game/LevelParams.h"
#include "game/mlUnitInfo.h"
#include "game/tower.h"
#include "game/unit/HeroExp.h"
#include "game/unit/Unit.h"
#include "ml/Config.h"
#include "ml/NodeHelpers.h"
#include "ml/ScrollMenu.h"
#include "scenes/gamegs/BattleTutorial.h"
#include "scenes/gamegs/LoadLevelScene.h"
#include "scenes/map/MapLayer.h"
#include "scenes/tutorial/TutorialManager.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

namespace td::test
{

void BattleLaunch::SetUp()
{
    TitleLaunch::SetUp();
    Singlton<TutorialManager>::reset();
    Singlton<HeroExp>::reset();
    Singlton<mlUnitInfo>::reset();
    Singlton<mlTowersInfo>::reset();
    // Unit ids start afresh, so they don't depend on the tests run before.
    Unit::resetIdCounter();
    GameBoard::heroesOnLevel.clear();
    setTutorialHandler({});
}

void BattleLaunch::TearDown()
{
    engine::Director::resetInstance();
    setTutorialHandler({});
    Singlton<TutorialManager>::reset();
    Singlton<HeroExp>::reset();
    Singlton<mlUnitInfo>::reset();
    Singlton<mlTowersInfo>::reset();
    TitleLaunch::TearDown();
}

bool BattleLaunch::stepUntil(const std::function<bool()>& condition, int frames)
{
    // The condition is asked before each frame and once more after the last: with 30 frames, up to
    // 31 times. A condition with side effects runs that often.
    for (int i = 0; i < frames; ++i)
    {
        if (condition())
            return true;
        engine::TextureCache::getInstance()->waitForLoader();
        step();
    }
    return condition();
}

bool BattleLaunch::launchBattle(int levelIndex, std::unique_ptr<engine::Backend> backend)
{
    if (!(backend ? launch(std::move(backend)) : launch()))
        return false;
    UserData::shared().write("usetutorial", false);
    Config::shared()["useUsersGift"] = "no";
    // With 20 levels in the catalogue, kLastLevel becomes index 19.
    return playLevel(levelIndex == kLastLevel ? LevelParams::shared().getLevelCount() - 1 : levelIndex);
}

bool BattleLaunch::playLevel(int levelIndex)
{
    UserData::shared().level_setCountPassed(levelIndex);
    // An empty squad leaves the record's own choice of heroes untouched.
    if (!squad.empty())
        UserData::shared().hero_writeArray(squad);
    ScoreCounter::shared().setMoney(kMoneyFuel, 10, true);
    // From the title, or from the map a battle came back to.
    if (!MapLayer::getMap())
    {
        tapNode(&title(), "block/menu/play");
        if (!waitForMap())
            return false;
    }
    MapLayer* map = MapLayer::getMap();
    map->activateLocations();
    if (!map || !map->getFlag(levelIndex))
        return false;
    // The flag may lie beyond the screen: choose it and play as the taps would.
    map->cb_showChoose(levelIndex);
    map->cb_game(GameMode::normal);
    // This wait must come first: interface() asserts while the loading scene is still running.
    // Each wait has its own budget of kLaunchFrames.
    if (!stepUntil([this] { return battleScene() != nullptr; }))
        return false;
    return stepUntil([this] { return interface().getTouchMode() == GameInterface::touch_normal; });
}

GameScene* BattleLaunch::battleScene() const
{
    return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
}

GameScene& BattleLaunch::battle() const
{
    GameScene* scene = battleScene();
    TD_ASSERT(scene != nullptr);
    return *scene;
}

GameLayer& BattleLaunch::layer() const
{
    GameLayer* layer = battle().getGameLayer();
    TD_ASSERT(layer != nullptr);
    return *layer;
}

GameInterface& BattleLaunch::interface() const
{
    GameInterface* interface = layer().getInterface();
    TD_ASSERT(interface != nullptr);
    return *interface;
}

GameBoard& BattleLaunch::board() const
{
    return *layer().getGameBoard();
}

engine::Vec2 BattleLaunch::screenOf(const engine::Point& mapPoint) const
{
    return layer().getObjectsNode()->convertToWorldSpace(mapPoint);
}

engine::Point BattleLaunch::mapOf(const engine::Vec2& screenPoint) const
{
    return layer().convertToGameSpase(screenPoint);
}

void BattleLaunch::tapMap(const engine::Point& mapPoint)
{
    tapAt(screenOf(mapPoint));
    step();
}

// The fraction counts points, not distance, so short and long segments weigh the same. With 5
// points and 0.6, at is 2.4: 40% of the way from points[2] to points[3]. At 1.0 the index is held
// at 3 and t is 1, which gives the last point. The route needs at least two points.
engine::Point BattleLaunch::onRoute(size_t route, float fraction) const
{
    const std::vector<engine::Point>& points = board().getCreepsRoutes().at(route).main;
    const size_t last = points.size() - 1;
    const float at = fraction * static_cast<float>(last);
    const size_t i = std::min(last - 1, static_cast<size_t>(at));
    const float t = at - static_cast<float>(i);
    return points[i] + (points[i + 1] - points[i]) * t;
}

void BattleLaunch::runToStep(uint64_t target)
{
    // A battle that ends early stops the loop short of the target.
    while (board().getStepCount() < target && !board().isFinished())
        step();
}

}  // namespace td::test
