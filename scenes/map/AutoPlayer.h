#pragma once
// A developer tool that plays campaign levels by itself, started from the world map's development keys:
// it chooses the level on the map, waits for the battle, plays it with the automatic player's battle
// policy (AutoPlayerPolicy), and after the battle goes back to the map for the next level (the same one
// again after a defeat). At most one is current.
#include <cstdint>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/scheduler/SchedulerTarget.h"
#include "game/GameMode.h"
#include "ml/IntrusivePtr.h"

class AutoPlayerPolicy;
class GameLayer;
class MapLayer;

class AutoPlayer : public engine::Ref, public engine::SchedulerTarget
{
public:
    TD_DECLARE_CREATE(AutoPlayer)
    AutoPlayer();
    ~AutoPlayer() override;
    bool init(bool startAtMapLevel, bool once, float rate, bool immortal);

    static AutoPlayer* getInstance();
    // The seed of the battle policy's choices; by default the current time.
    static void setNextSeed(int64_t seed);

    void setRate(float rate) { _rate = rate; }
    void setGameMode(GameMode mode) { _mode = mode; }
    GameMode getGameMode() const { return _mode; }
    int getLevelIndex() const { return _levelIndex; }
    // Plays the battle that is loading or running now, then goes on as after any battle.
    void joinBattle();
    // Unschedules every stage and lets go of the current player.
    void stop();

    void state_selectLevel();
    void state_waitLoading();
    void state_play();
    void state_victory();
    void state_waitMap();
    void state_loop();

private:
    using Stage = void (AutoPlayer::*)();
    void goTo(Stage stage, float interval);
    void applyRate(float rate);

    int _levelIndex = 0;
    // The policy of the battle being played, made for its board.
    std::unique_ptr<AutoPlayerPolicy> _policy;
    const void* _policyBoard = nullptr;
    bool _once = false;
    bool _immortal = false;
    float _rate = 1.f;
    GameMode _mode = GameMode::normal;
    int64_t _seed = 0;
};

// The running scene's map and battle layer, or null.
MapLayer* getMap();
GameLayer* getGame();
