#pragma once
// The model of one battle. It loads a level file, owns every unit on the field, runs the wave
// generator, chooses targets and updates the units in fixed steps, turns kills into money and score
// and creeps at the exit into lost lives, builds, upgrades and sells towers, digs out tower places,
// and decides when and how the battle ends. It knows its screen only through its BoardLayer.
//
// Time: update(dt) runs as many fixed steps of kStep seconds as the frames add up to, so a battle
// gives the same result at any frame rate. Randomness of the battle comes from the board's own
// generator (random()), seeded from the engine generator at construction or by setRandomSeed.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "game/FinishLevelParams.h"
#include "game/FixedSteps.h"
#include "game/GameMode.h"
#include "game/LevelFile.h"
#include "game/LevelResult.h"
#include "game/SkillParams.h"
#include "game/TargetChooser.h"
#include "game/TripleRoute.h"
#include "game/WaveGenerator.h"
#include "game/WaveGeneratorDelegate.h"
#include "game/unit/Airbomb.h"
#include "game/unit/Unit.h"
#include "ml/IntrusivePtr.h"
#include "ml/Observer.h"

class BoardLayer;
class EventsList;

class GameBoard : public engine::Ref, public WaveGeneratorDelegate
{
public:
    using Units = std::vector<IntrusivePtr<Unit>>;
    // Told at the end with true when the battle ended with at least one star.
    using FinishObserver = ObServer<GameBoard, std::function<void(bool)>>;
    // A unit one killer killed.
    struct Kill
    {
        int victimId = 0;
        std::string name;
        UnitType type = UnitType::creep;
        float exp = 0;
    };

    // The length of one step of the battle, seconds.
    static constexpr float kStep = FixedSteps::kStep;
    // Hero indices that replace the player's selection in createHeroes when not empty.
    static std::vector<unsigned> heroesOnLevel;

    TD_DECLARE_CREATE(GameBoard)
    GameBoard();
    ~GameBoard() override;
    // Reads the skill parameters and grants the initial bonus items.
    bool init();

    virtual void addLevelScore(int score);
    virtual void subHealth(int health);
    virtual void setStartScore(int score);
    virtual void setStartHealth(int health);
    // Runs the unit's skills; true while one executes (the unit then skips its own update).
    virtual bool updateUnitSkills(Unit* unit, float dt);
    virtual void moveHero(Unit* hero, const engine::Point& point);
    virtual void onLoadFinished() {}
    bool onPredelayWave(const WaveInfo& wave, float delay) override;
    void onStartWave(const WaveInfo& wave) override;
    void onFinishWave() override;
    void onFinishWaves() override;
    virtual void onFinishGame(bool won);
    virtual bool isGameStarted() const { return _gameStarted; }
    virtual void onDamage(Unit* damager, Unit* target, float amount);
    virtual void onKill(Unit* killer, Unit* victim);
    virtual bool checkGameFinished();
    virtual void createHeroes();
    virtual int getScoreForUnit(Unit* unit) const;
    virtual void writeGameScore(int score);
    virtual bool isDeathUnit(Unit* unit) const;
    virtual void dispatchDeathUnits();
    virtual void onConnectionChanged(bool connected) {}
    virtual void online_onGameStarted() {}
    virtual void online_onGameFinished(bool won) {}
    virtual void online_onWaveWasStarted() {}
    virtual void online_onCreepWasCreated(Unit* creep) {}
    virtual void online_onTowerWasCreated(Unit* tower, BoardTowerPlace* place) {}
    virtual void online_onTowerWasUpgraded(Unit* tower) {}
    virtual void online_onTowerWasSelled(Unit* tower) {}
    virtual void online_onSkillWasUsed(Unit* unit, const engine::Point& point) {}
    virtual void online_onBonusItemWasUsed(const std::string& name, const engine::Point& point) {}
    virtual const std::vector<TripleRoute>& getCreepsRoutes() const { return _routes; }
    virtual void setCreepsRoutes(const std::vector<TripleRoute>& routes) { _routes = routes; }
    virtual GameMode getGameMode() const { return _mode; }
    virtual int getCurrentLevelIndex() const { return _levelIndex; }
    virtual const SkillParams& getSkillParams() const { return _skillParams; }
    virtual BoardLayer* getGameLayer() const { return _layer; }

    // --- set-up
    void setLayer(BoardLayer* layer) { _layer = layer; }
    // Reads the level file and lets the layer build the map (which starts the game); false when the
    // file holds no map.
    bool loadLevel(int levelIndex, GameMode mode);
    void startGame();
    // Ends the battle now with the lives it has (test keys and tools).
    void finishGame();
    // Empties the battle (the layer calls it when it goes).
    void clear();
    WaveGenerator& getWaveGenerator() { return _waveGenerator; }
    const WaveGenerator& getWaveGenerator() const { return _waveGenerator; }
    const Units& getHeroes() const { return _heroes; }
    engine::Random48& random() override { return _random; }
    void setRandomSeed(int64_t seed) { _random.seed48(seed); }

    // --- queries
    bool isTowerPlace(const engine::Point& point) const;
    // The first tower closer than 10 to the point, or null.
    Unit* getTowerInLocation(const engine::Point& point) const;
    // The route nearest to the point within maxDistance (lowered to the distance found); empty when none.
    TripleRoute getRoute(unsigned layer, const engine::Point& point, float& maxDistance,
                         bool skipHeroOnly) const;
    // The lane a new creep of the layer walks; empty when the level has none for it.
    std::vector<engine::Point> getRandomRoute(unsigned layer, unsigned& routeIndex, RouteSubType& subType);

    // --- player actions; null or false when refused
    Unit* createTower(const std::string& name, bool pay);
    Unit* createTower(const std::string& name, const engine::Point& point, bool pay);
    Unit* createTower(const std::string& name, BoardTowerPlace* place, bool pay);
    Unit* upgradeTower(Unit* tower, bool ignoreLabLimit, bool pay);
    void removeTower(Unit* tower, bool refund);
    // Digs out an inactive place for the dig cost; refused when the money does not cover it.
    bool activateTowerPlace(BoardTowerPlace* place);
    // The units of a skill at the point, which must lie near a road of the unit's layer; null when none
    // was made. When the skill parameters know the name, the count and lifetime at the skill level
    // (the one the player has bought; 0 for the global skills) replace the given ones. An air strike is
    // one whatever the count.
    Unit* createActiveSkillUnit(const std::string& name, const engine::Point& point, float lifetime = 0,
                                unsigned count = 1, int level = 0);
    Unit* createBonusItem(const engine::Point& point, const std::string& name);
    void pauseWaves() {}
    void resumeWaves() { _waveGenerator.resume(); }

    // --- unit construction
    IntrusivePtr<Unit> buildTower(const std::string& name, unsigned level, Unit* predecessor);
    IntrusivePtr<Unit> buildCreep(const std::string& name);
    Unit* createCreep(const std::string& name, const std::vector<engine::Point>& routePoints,
                      const engine::Point& location);
    void createCreep(const std::string& name, RouteSubType subType, unsigned routeIndex, unsigned cost,
                     float rate) override;
    // The hero of that index from "ini/units/hero/hero" + (index + 1) + ".xml", fitted to the level and
    // skill levels (-1 and none: the player's), standing at the point as its base; null (logged) for an
    // index outside the heroes or a file that cannot be used.
    virtual Unit* createHero(unsigned index, const engine::Point& point, int level,
                             const std::vector<unsigned>& skills);
    // Joins the living units (after the update loop while the units are locked).
    void addUnit(Unit* unit);
    // A unit's death state has ended: the board removes it.
    void death(Unit* unit);

    // --- targets and hits
    void refreshTargetsForTowers();
    bool checkAvailableTarget(const Unit* target, const Unit* shooter) const;
    bool checkTargetByUnitLayer(const Unit* target, const Unit* shooter) const;
    bool checkTargetByArea(const Unit* target) const;
    bool checkTargetByUnitType(const Unit* target, const Unit* shooter) const;
    bool checkTargetByRadius(const Unit* target, const engine::Point& centre, float radius) const;
    bool checkTargetBySector(const Unit* target, const Unit* shooter) const;
    void getTargetsByRadius(Units& out, const engine::Point& centre, float radius) const;
    void applyDamageBySector(Unit* shooter);

    // --- the frame
    // Runs the fixed steps that dt completes.
    void update(float dt);
    // One step of the battle.
    void step(float dt);
    // The first part of a step: skill units whose time is up leave, air strikes drop their bombs.
    void updateSkills(float dt);
    uint64_t getStepCount() const { return _stepCount; }
    // A hash of what the battle is: the units (kind, state, position, health), money, lives, score,
    // waves and the finish values. Two runs of the same battle give the same hash.
    uint64_t stateHash() const;

    // --- results
    const Units& getUnits() const { return _units; }
    // Air strikes under way (not units of the board: nothing targets them).
    const std::vector<IntrusivePtr<Airbomb>>& getAirStrikes() const { return _airStrikes; }
    const Units& getDyingUnits() const { return _dyingUnits; }
    const FinishLevelParams& getFinishParams() const { return _finishParams; }
    FinishObserver& getFinishObserver() { return _finishObserver; }
    bool isFinished() const { return _finished; }
    // The damage a unit dealt (hits of its bullets included); 0 for one that dealt none.
    float getDamageTotal(const Unit* unit) const;
    const std::vector<Kill>& getKills(const Unit* killer) const;
    const std::array<int, 3>& getStarThresholds() const { return _starThresholds; }
    const LevelFile& getLevelFile() const { return _level; }
    // The size of the map content: units are targets only well inside it.
    const engine::Size& getBoardSize() const { return _boardSize; }
    // The unit is among the living units (those joining after the update loop included).
    bool isLiving(const Unit* unit) const;

protected:
    void lockUnits() { ++_unitsLocked; }
    void unlockUnits();
    bool isLocked() const { return _unitsLocked != 0; }

private:
    void loadLevelParams();
    void placeTowerPlaces();
    bool heroesAllowed() const;
    void updateSkillUnitLifetimes(float dt);
    void updateAirStrikes(float dt);
    Unit* launchAirStrike(const std::string& name, const engine::Point& point);
    void updateUnits(float dt);
    void prefetchForUpdate(size_t i) const;
    void updateDyingUnits(float dt);
    bool checkWaveFinished();
    void addHeroExperience();
    void preDeath(Unit* unit);
    void remove(Unit* unit);
    void removeFinishedUnits();
    // Takes the unit out of the living units; false when it is not there.
    bool takeOut(Unit* unit);
    bool hasCreeps() const;
    // Every living unit that aims at the unit (its first target only, with machineOnly) loses its
    // targets.
    void clearTargetsOn(Unit* unit, bool machineOnly);
    void launchCreep(Unit* creep, const std::vector<engine::Point>& route, const engine::Point& location);
    void replaceTower(Unit* tower, Unit* upgraded);
    void runLevelEvent(const std::string& name);
    int money() const;
    int lives() const;
    // The spot where a skill unit is made; a single unit stands on the point itself.
    engine::Point skillSpot(const engine::Point& point, float radius, unsigned count);
    IntrusivePtr<Unit> makeSkillUnit(const std::string& name, UnitType type);

    FinishObserver _finishObserver;
    int _unitsLocked = 0;
    Units _pendingUnits;
    Units _units;
    Units _dyingUnits;
    // Units whose own death state has ended while they were living (bullets): removed after the loop.
    Units _finishedUnits;
    Units _heroes;
    std::map<int, float> _damageTotals;
    std::map<int, std::vector<Kill>> _kills;
    std::vector<TripleRoute> _routes;
    FinishLevelParams _finishParams;
    GameMode _mode = GameMode::normal;
    int _levelIndex = 0;
    SkillParams _skillParams;
    BoardLayer* _layer = nullptr;
    WaveGenerator _waveGenerator{*this};
    bool _gameStarted = false;
    bool _allWavesDone = false;
    bool _finished = false;
    bool _waveFinished = false;
    std::array<int, 3> _starThresholds{0, 0, 0};
    int64_t _startTime = 0;
    std::vector<std::pair<IntrusivePtr<Unit>, float>> _skillUnitLifetimes;
    std::vector<IntrusivePtr<Airbomb>> _airStrikes;
    std::map<std::string, IntrusivePtr<EventsList>> _events;
    engine::Size _boardSize;
    LevelFile _level;
    bool _heroesExcluded = false;
    engine::Random48 _random;
    TargetChooser _targetChooser;
    FixedSteps _steps;
    uint64_t _stepCount = 0;
};
