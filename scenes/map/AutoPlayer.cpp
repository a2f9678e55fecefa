/*
 * Plays levels unattended as a chain of scheduled stages: select a level, wait for loading, play,
 * finish, wait for the map, loop. A stage repeats at its interval until it calls goTo() for
 * another, so the waiting stages simply poll the running scene. The file-level pointer to the
 * current player does not own it; starting a new player stops the old one. Every stage sets the
 * global time scale itself, and stop() restores it to normal.
 */
#include "scenes/map/AutoPlayer.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "game/AutoPlayerPolicy.h"
#include "game/gameboard.h"
#include "scenes/gamegs/GameLayer.h"
#include "scenes/map/MapLayer.h"
#include "support/ScoreCounter.h"

namespace
{
// Not a reference: the destructor and stop() clear it, so it does not point at a destroyed player.
AutoPlayer* current = nullptr;
std::optional<int64_t> nextSeed;
const char* const kStageKey = "autoplayer_stage";
const int kFuelForPlay = 100;

engine::Scheduler& scheduler()
{
    return *engine::Director::getInstance()->getScheduler();
}

template <class T>
T* runningChild(const char* name)
{
    // Only the running scene is searched, so the map is not found while a battle scene runs on top
    // of it.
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
    // The old player is stopped first, as its stages would go on steering the game beside the new
    // one.
    if (current)
        current->stop();
    current = this;
    // A seed set beforehand serves one player only; it is cleared below and the next player falls
    // back to the clock.
    _seed = nextSeed ? *nextSeed : std::chrono::system_clock::now().time_since_epoch().count();
    nextSeed.reset();
    _once = once;
    _rate = rate;
    _immortal = immortal;
    MapLayer* map = getMap();
    // Without a map, or when not asked to start at its selection, play begins at level 0; a
    // negative selection is raised to 0 too.
    _levelIndex = startAtMapLevel && map ? std::max(0, map->getSelectedLocation()) : 0;
    // The first stage is scheduled, not run at once, so a mode or rate set right after creation
    // still applies to it.
    goTo(&AutoPlayer::state_selectLevel, 1.f);
    return true;
}

void AutoPlayer::joinBattle()
{
    // Replaces the pending level selection, so no new level is launched over the battle.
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
    // Removing the previous stage first keeps a single stage active per player.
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
    // Refills the fuel before each launch, so that repeated runs do not use it up.
    ScoreCounter::shared().setMoney(kMoneyFuel, kFuelForPlay, false);
    // Launching may stop or replace this player; the reference keeps it alive for the test of
    // current below, which then schedules nothing more.
    IntrusivePtr<AutoPlayer> self(this);
    map->runLevel(_levelIndex, _mode);
    if (current == this)
        goTo(&AutoPlayer::state_waitLoading, 1.f);
}

void AutoPlayer::state_waitLoading()
{
    // Loading runs at normal speed; the chosen rate returns with the battle.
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
    // A policy is tied to one board, so another board needs a new one. The seed rises with each:
    // starting from 7, the first battle uses 7 and the second 8.
    if (!_policy || _policyBoard != &board)
    {
        AutoPlayerPolicy::Options options;
        options.seed = _seed++;
        options.immortal = _immortal;
        _policy = std::make_unique<AutoPlayerPolicy>(board, options);
        _policyBoard = &board;
    }
    _policy->play();
}

void AutoPlayer::state_victory()
{
    applyRate(_rate);
    // Also reached after a defeat: with no lives left the index stays and the same level is played
    // again.
    if (ScoreCounter::shared().getMoney(kMoneyLives) > 0)
        ++_levelIndex;
    // The policy was made for the battle's board, so it is dropped before the battle scene is
    // popped.
    _policy.reset();
    _policyBoard = nullptr;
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
