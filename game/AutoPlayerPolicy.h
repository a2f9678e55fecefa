#pragma once
// The automatic player's battle rules, acting on a board through its player actions so that it plays
// with or without a screen. Step it once per board step (before the step) with the step's length; every
// 1.5 seconds of battle it decides:
//   - once, before the first wave: half the in-battle money more, and 99999 lives when immortal;
//   - the announced wave is called early: before the first wave, and once its icon has counted down
//     more than 1/2.5 of its time;
//   - while a dug-out place is free: a tower chosen at random among the available ones, other than the
//     last two built (after a few tries any affordable one), on a random free place, or on the free
//     place nearest to a random "base_point" decoration when the map has such decorations;
//   - when every place is taken: a random built tower is raised one level when the money covers it,
//     and every tower is raised once before any is raised twice.
// Its own seeded generator makes the choices, so the battle's randomness is the same with or without
// it. Each action it takes goes into the record when one is given.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/Types.h"
#include "game/replay/BattleActor.h"

class BoardTowerPlace;
class GameBoard;

class AutoPlayerPolicy
{
public:
    struct Options
    {
        int64_t seed = 0;
        // Lives set to 99999 before the first wave.
        bool immortal = false;
        // Upgrades beyond the towers' laboratory levels.
        bool ignoreLabLimit = false;
        // Only this tower kind is built (empty: any available kind).
        std::string onlyTower;
        // After this many seconds of battle nothing more is built or raised (negative: never stops).
        float buildUntil = -1;
    };
    // Seconds of battle between two decisions.
    static constexpr float kInterval = 1.5f;
    // Random picks of a tower before any affordable one is taken.
    static constexpr int kPickTries = 8;

    AutoPlayerPolicy(GameBoard& board, Options options, std::vector<BattleAction>* record = nullptr);

    // Counts battle time; decides when a decision is due.
    void update(float dt);
    // One decision now.
    void play();
    int towersBuilt() const { return _built; }
    int towersUpgraded() const { return _upgraded; }

private:
    void prepareFirstWave();
    void callWave();
    void build(int money);
    void upgrade(int money);
    std::vector<std::string> availableTowers() const;
    // Empty when nothing is available.
    std::string pickTower(const std::vector<std::string>& towers, int money);
    std::vector<BoardTowerPlace*> freePlaces() const;
    BoardTowerPlace* pickPlace(const std::vector<BoardTowerPlace*>& places);
    size_t randomIndex(size_t count) { return static_cast<size_t>(_random.next31()) % count; }

    GameBoard& _board;
    BattleActor _actor;
    Options _options;
    engine::Random48 _random;
    float _clock = 0;
    float _sinceDecision = 0;
    bool _prepared = false;
    std::string _next;
    std::string _last;
    std::string _secondLast;
    // Positions of the towers still to raise in this round, and of those raised in it.
    std::vector<engine::Point> _toRaise;
    std::vector<engine::Point> _raised;
    int _built = 0;
    int _upgraded = 0;
};
