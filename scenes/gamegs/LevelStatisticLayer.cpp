/*
 * Shows how a battle ended and leads the player out of it. init stores the outcome, then setMacros
 * turns the figures into macros and loads the description that reads them. The buttons and the
 * back key end in restart, exit or next, the last two sharing leave. Before any of these goes its
 * usual way, a defeat may turn into a hero test drive, and leaving after the last location is won
 * may turn into the final screen. _leaving makes the first successful way out the only one, and
 * the currency bar on the scene is added and removed along with the window.
 */
#include "scenes/gamegs/LevelStatisticLayer.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/director/Director.h"
#include "game/LevelParams.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/loadxml/Macros.h"
#include "platform/PlatformServices.h"
#include "scenes/gamegs/BattleExit.h"
#include "scenes/gamegs/FinalLayer.h"
#include "scenes/gamegs/HeroTestDrive.h"
#include "scenes/meta/CurrencyBar.h"
#include "support/ScoreCounter.h"

namespace
{
const float kTestDriveDelay = 0.5f;

const char* fileFor(LevelStatisticLayer::Result result, bool duel)
{
    using Result = LevelStatisticLayer::Result;
    // A duel has just two windows, so every result but defeat takes the victory one.
    if (duel)
        return result == Result::defeat ? "ini/gamescene/online_defeat2.xml" : "ini/gamescene/online_victory2.xml";
    switch (result)
    {
        case Result::defeat:
            return "ini/gamescene/defeat2.xml";
        case Result::victory:
            return "ini/gamescene/victory2.xml";
        case Result::survival:
            return "ini/gamescene/neutral2.xml";
    }
    return "ini/gamescene/defeat2.xml";
}
}  // namespace

LevelStatisticLayer::LevelStatisticLayer() = default;

LevelStatisticLayer::~LevelStatisticLayer() = default;

bool LevelStatisticLayer::init(GameScene* scene, Result result, int gold, int tickets, int levelCost,
                               const FinishLevelParams& params)
{
    if (!LayerExt::init() || !scene)
        return false;
    _scene = scene;
    _result = result;
    setName("levelstatistic");
    // The stars of the level played (not of the first level of the mode).
    _starCount = LevelParams::shared().getMaxStars(scene->getLevelIndex(), scene->getLevelMode());
    // Needs _scene, _result and _starCount, so it comes after they are set.
    setMacros(gold, tickets, levelCost, params);
    runEvent("appearance");
    setDisapparanceOnBackButton();
    CurrencyBar::ensure(scene);
    return true;
}

void LevelStatisticLayer::setMacros(int gold, int tickets, int levelCost, const FinishLevelParams& params)
{
    const GameMode mode = _scene->getLevelMode();
    // Heroes count as available in every duel, otherwise from the configured level index on: with
    // "minLevelHero" 3, index 2 gives "no" and index 3 gives "yes".
    const bool heroes =
        mode == GameMode::multiplayer || Config::shared().get<int>("minLevelHero") <= _scene->getLevelIndex();
    xmlLoader::macros::Temporal::Pairs macros = {
        {"awardgold", toStr(gold)},
        {"awardtickets", toStr(tickets)},
        {"costfuel", toStr(levelCost)},
        {"waves_count", toStr(params.waves)},
        {"zombies_count", toStr(params.kills)},
        {"score_count", toStr(params.score)},
        {"with_heroes", heroes ? "yes" : "no"},
        {"player_name", ""},
        {"player_score", "0"},
        {"has_next", _result == Result::victory ? "yes" : "no"},
    };
    // At least three star macros are set even when the level offers fewer, so a description that
    // names three finds them all. With 2 stars won of 3, they read "yes", "yes", "no".
    for (int i = 1; i <= std::max(_starCount, 3); ++i)
        macros.emplace_back("star" + toStr(i) + "_visible", i <= params.stars ? "yes" : "no");
    // Set before the load, because the description takes the figures while it is read.
    xmlLoader::macros::Temporal set(macros);
    load(fileFor(_result, mode == GameMode::multiplayer));
}

NodeExt::Callback LevelStatisticLayer::get_callback_by_description(const std::string& description)
{
    if (description == "restart")
        return [this](engine::Ref*) { restart(); };
    if (description == "close")
        return [this](engine::Ref*) { exit(); };
    if (description == "next")
        return [this](engine::Ref*) { next(); };
    if (description == "leaderboard_level")
        return [this](engine::Ref*) {
            platform::PlatformServices::shared().openLeaderboard(
                LevelParams::leaderboardForLevel(_scene ? _scene->getLevelIndex() : 0));
        };
    return LayerExt::get_callback_by_description(description);
}

void LevelStatisticLayer::onEnter()
{
    LayerExt::onEnter();
    // The callback gets copies of the scene pointer and the outcome, so it does not read the
    // layer's members when it runs.
    GameScene* scene = _scene;
    const bool victory = isVictory();
    scheduleOnce([scene, victory](float) { HeroTestDriveLayer::onLevelStatisticLayerDidShowed(scene, victory); },
                 kTestDriveDelay, "testdrive");
}

bool LevelStatisticLayer::offerTestDrive()
{
    // After a defeat a hero's test drive may be offered instead; it plays the level again itself.
    return _result == Result::defeat && HeroTestDriveLayer::didLaunched(_scene);
}

void LevelStatisticLayer::restart()
{
    if (_leaving || !_scene)
        return;
    // destroySelf takes the window off its parent, which may release it while this method still
    // runs.
    IntrusivePtr<LevelStatisticLayer> keep(this);
    if (offerTestDrive())
    {
        // Set before the window goes, so a further press on any button finds the way out already
        // taken.
        _leaving = true;
        destroySelf();
        return;
    }
    // The bar goes before the attempt and comes back when the restart is refused. In that case
    // _leaving stays false, so the player can try again or leave.
    CurrencyBar::remove(_scene);
    if (_scene->tryRestartLevel(this))
        _leaving = true;
    else
        CurrencyBar::ensure(_scene);
}

void LevelStatisticLayer::onNotEnought(int kind)
{
    // Every kind other than fuel is shown as a lack of gold.
    runEvent(kind == static_cast<int>(kMoneyFuel) ? "not_enough_fuel" : "not_enough_gold");
}

void LevelStatisticLayer::exit()
{
    leave(BattleExit::back);
}

void LevelStatisticLayer::next()
{
    leave(BattleExit::nextLevel);
}

void LevelStatisticLayer::leave(BattleExit where)
{
    // The order matters: showFinalLayer reads _scene, so the null test stands before it. The two
    // diversions exclude each other, one needing a victory and the other a defeat. When either has
    // taken over, the battle is not left here.
    if (_leaving || !_scene || showFinalLayer() || offerTestDrive())
        return;
    _leaving = true;
    CurrencyBar::remove(_scene);
    leaveBattle(*_scene, where);
}

bool LevelStatisticLayer::showFinalLayer()
{
    // Level indices start at 0, so with 20 locations only index 19 passes, as 19 + 1 = 20.
    if (_result != Result::victory || _scene->getLevelIndex() + 1 != battleLocationsCount())
        return false;
    IntrusivePtr<FinalLayer> final = FinalLayer::create(_scene);
    // Without a final screen nothing has been changed yet, and leave carries on in the usual way.
    if (!final)
        return false;
    _leaving = true;
    CurrencyBar::remove(_scene);
    _scene->pushLayer(final.ptr(), true);
    return true;
}

void LevelStatisticLayer::destroySelf()
{
    // The bar was put on the scene, not on this window, so it has to be removed separately.
    if (_scene)
        CurrencyBar::remove(_scene);
    removeFromParent();
}
