#pragma once
// A developer tool that plays campaign levels by itself, started from the world map's development keys:
// it chooses the level on the map, waits for the battle, calls the waves early, builds towers on free
// places with the battle money and raises them level by level, and after the battle goes back to the
// map for the next level (the same one again after a defeat). At most one is current.
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/scheduler/SchedulerTarget.h"
#include "game/GameMode.h"
#include "ml/IntrusivePtr.h"

class GameLayer;
class MapLayer;
class Unit;

class AutoPlayer : public engine::Ref, public engine::SchedulerTarget
{
public:
    TD_DECLARE_CREATE(AutoPlayer)
    AutoPlayer();
    ~AutoPlayer() override;
    bool init(bool startAtMapLevel, bool once, float rate, bool immortal);

    static AutoPlayer* getInstance();
    // The seed of the choices of towers and places; by default the current time.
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
    void beforeFirstWave(GameLayer& game);
    void callWave(GameLayer& game);
    void build(GameLayer& game, int money);
    void upgrade(GameLayer& game, int money);
    std::string chooseTower(const GameLayer& game);
    int random(int count);

    int _levelIndex = 0;
    std::string _nextTower;
    std::string _lastTower;
    std::string _secondLastTower;
    std::vector<IntrusivePtr<Unit>> _built;
    std::vector<IntrusivePtr<Unit>> _upgraded;
    bool _once = false;
    bool _immortal = false;
    float _rate = 1.f;
    GameMode _mode = GameMode::normal;
    engine::Random48 _random;
};

// The running scene's map and battle layer, or null.
MapLayer* getMap();
GameLayer* getGame();
