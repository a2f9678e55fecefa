#include "scenes/map/AutoPlayer.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "game/gameboard.h"
#include "game/tower.h"
#include "game/unit/Unit.h"
#include "scenes/gamegs/GameInterface.h"
#include "scenes/gamegs/GameLayer.h"
#include "scenes/gamegs/TowerPlace.h"
#include "scenes/gamegs/WaveIcon.h"
#include "scenes/map/MapLayer.h"
#include "support/ScoreCounter.h"

namespace
{
AutoPlayer* current = nullptr;
std::optional<int64_t> nextSeed;
const char* const kStageKey = "autoplayer_stage";
// A wave is called early once this share of its countdown has passed.
const float kEarlyCall = 1.f / 2.5f;
const int kImmortalLives = 99999;
const int kFuelForPlay = 100;

engine::Scheduler& scheduler()
{
    return *engine::Director::getInstance()->getScheduler();
}

template <class T>
T* runningChild(const char* name)
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<T*>(scene->getChildByName(name)) : nullptr;
}
}  // namespace

MapLayer* getMap()
{
    return runningChild<MapLayer>(MapLayer::kName);
}

GameLayer* getGame()
{
    return runningChild<GameLayer>("gamelayer");
}

AutoPlayer::AutoPlayer() = default;

AutoPlayer::~AutoPlayer()
{
    scheduler().unscheduleAllForTarget(this);
    if (current == this)
        current = nullptr;
}

AutoPlayer* AutoPlayer::getInstance()
{
    return current;
}

void AutoPlayer::setNextSeed(int64_t seed)
{
    nextSeed = seed;
}

bool AutoPlayer::init(bool startAtMapLevel, bool once, float rate, bool immortal)
{
    if (current)
        current->stop();
    current = this;
    _random.seed48(nextSeed ? *nextSeed : std::chrono::system_clock::now().time_since_epoch().count());
    nextSeed.reset();
    _once = once;
    _rate = rate;
    _immortal = immortal;
    MapLayer* map = getMap();
    _levelIndex = startAtMapLevel && map ? std::max(0, map->getSelectedLocation()) : 0;
    goTo(&AutoPlayer::state_selectLevel, 1.f);
    return true;
}

void AutoPlayer::joinBattle()
{
    goTo(&AutoPlayer::state_waitLoading, 1.f);
}

void AutoPlayer::stop()
{
    scheduler().unscheduleAllForTarget(this);
    scheduler().setTimeScale(1.f);
    if (current == this)
        current = nullptr;
}

void AutoPlayer::goTo(Stage stage, float interval)
{
    scheduler().unscheduleAllForTarget(this);
    // The stages are called through the current player, so a player let go of meanwhile runs no more.
    scheduler().schedule([this, stage](float) { (this->*stage)(); }, this, interval, false, kStageKey);
}

void AutoPlayer::applyRate(float rate)
{
    scheduler().setTimeScale(rate);
}

void AutoPlayer::state_selectLevel()
{
    applyRate(_rate);
    MapLayer* map = getMap();
    if (!map)
        return;
    _nextTower.clear();
    ScoreCounter::shared().setMoney(kMoneyFuel, kFuelForPlay, false);
    IntrusivePtr<AutoPlayer> self(this);
    map->runLevel(_levelIndex, _mode);
    if (current == this)
        goTo(&AutoPlayer::state_waitLoading, 1.f);
}

void AutoPlayer::state_waitLoading()
{
    applyRate(1.f);
    if (getGame())
        goTo(&AutoPlayer::state_play, 1.5f);
}

void AutoPlayer::state_play()
{
    applyRate(_rate);
    GameLayer* game = getGame();
    if (!game || !game->getGameBoard())
    {
        stop();
        return;
    }
    GameBoard& board = *game->getGameBoard();
    if (board.checkGameFinished())
    {
        goTo(&AutoPlayer::state_victory, 1.f);
        return;
    }
    if (!board.isGameStarted())
        beforeFirstWave(*game);
    callWave(*game);
    const int money = ScoreCounter::shared().getMoney(kMoneyGear);
    bool freePlace = false;
    for (const auto& place : game->getTowerPlaces())
        freePlace = freePlace || place->getActive();
    if (freePlace)
        build(*game, money);
    else if (!_built.empty())
        upgrade(*game, money);
}

void AutoPlayer::beforeFirstWave(GameLayer&)
{
    ScoreCounter& counter = ScoreCounter::shared();
    counter.addMoney(kMoneyGear, counter.getMoney(kMoneyGear) / 2, false);
    if (_immortal)
        counter.setMoney(kMoneyLives, kImmortalLives, false);
}

void AutoPlayer::callWave(GameLayer& game)
{
    GameInterface* interface = game.getInterface();
    if (!interface)
        return;
    const bool started = game.getGameBoard()->isGameStarted();
    for (const auto& icon : interface->getWaveIcons())
        if (icon && (!started || icon->getElapsed() > icon->getDuration() * kEarlyCall))
        {
            icon->on_click(nullptr);
            return;
        }
}

int AutoPlayer::random(int count)
{
    return count <= 1 ? 0 : static_cast<int>(_random.next31() % count);
}

std::string AutoPlayer::chooseTower(const GameLayer& game)
{
    std::vector<std::string> names;
    mlTowersInfo::shared().fetch_playable_tower_names(names);
    const auto& excluded = game.getExcludedTowers();
    names.erase(std::remove_if(names.begin(), names.end(), [&](const std::string& name)
                               { return std::find(excluded.begin(), excluded.end(), name) != excluded.end(); }),
                names.end());
    if (names.empty())
        return std::string();
    // With fewer than three towers the last two cannot both be avoided: only the last one is.
    std::vector<std::string> fresh;
    for (const std::string& name : names)
        if (name != _lastTower && (names.size() < 3 || name != _secondLastTower))
            fresh.push_back(name);
    const std::vector<std::string>& from = fresh.empty() ? names : fresh;
    return from[static_cast<size_t>(random(static_cast<int>(from.size())))];
}

void AutoPlayer::build(GameLayer& game, int money)
{
    if (_nextTower.empty())
        _nextTower = chooseTower(game);
    if (_nextTower.empty() || static_cast<int>(mlTowersInfo::shared().getCost(_nextTower, 1)) > money)
        return;
    std::vector<TowerPlace*> free;
    for (const auto& place : game.getTowerPlaces())
        if (place->getActive())
            free.push_back(place.ptr());
    TowerPlace* place = free[static_cast<size_t>(random(static_cast<int>(free.size())))];
    std::vector<engine::Node*> bases = game.getDecorations("base_point");
    if (!bases.empty())
    {
        const engine::Point base = bases[static_cast<size_t>(random(static_cast<int>(bases.size())))]->getPosition();
        auto nearer = [&](TowerPlace* a, TowerPlace* b)
        { return a->getPlacePosition().distance(base) < b->getPlacePosition().distance(base); };
        place = *std::min_element(free.begin(), free.end(), nearer);
    }
    game.setSelectedTowerPlaces(place);
    if (Unit* tower = game.getGameBoard()->createTower(_nextTower, true))
    {
        _built.emplace_back(tower);
        _secondLastTower = _lastTower;
        _lastTower = _nextTower;
        _nextTower.clear();
    }
}

void AutoPlayer::upgrade(GameLayer& game, int money)
{
    const size_t pick = static_cast<size_t>(random(static_cast<int>(_built.size())));
    IntrusivePtr<Unit> tower = _built[pick];
    const unsigned cost = mlTowersInfo::shared().getCost(tower->getName(), tower->getLevel() + 1);
    if (cost == 0 || static_cast<int>(cost) > money)
        return;
    if (Unit* upgraded = game.getGameBoard()->upgradeTower(tower.ptr(), false, true))
    {
        _upgraded.emplace_back(upgraded);
        _built.erase(_built.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    if (_built.empty())
        _built.swap(_upgraded);
}

void AutoPlayer::state_victory()
{
    applyRate(_rate);
    if (ScoreCounter::shared().getMoney(kMoneyLives) > 0)
        ++_levelIndex;
    _nextTower.clear();
    _lastTower.clear();
    _secondLastTower.clear();
    _built.clear();
    _upgraded.clear();
    engine::Director::getInstance()->popScene();
    goTo(&AutoPlayer::state_waitMap, 1.f);
}

void AutoPlayer::state_waitMap()
{
    applyRate(_rate);
    if (getMap())
        goTo(&AutoPlayer::state_loop, 1.f);
}

void AutoPlayer::state_loop()
{
    applyRate(_rate);
    scheduler().unscheduleAllForTarget(this);
    if (_once)
        stop();
    else
        goTo(&AutoPlayer::state_selectLevel, 1.f);
}
