#pragma once
// A board's layer without a scene or a window: the map size comes from the background image's header,
// tower places are a list, units and decorations are children of a plain node, wave icons are
// countdowns that call the wave when they run out, and the end of a level pays the rewards of the level
// catalogue as the battle scene does. It owns its board and steps it in fixed steps. Tests, benchmarks
// and tools run battles on it; it counts what the board told it.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/BoardLayer.h"
#include "game/FixedSteps.h"
#include "game/effects/ShootsEffects.h"
#include "game/gameboard.h"
#include "ml/IntrusivePtr.h"
#include "ml/NodeExt_.h"

class HeadlessTowerPlace : public engine::Ref, public BoardTowerPlace
{
public:
    HeadlessTowerPlace(const TowerPlaseDef& definition, int index)
        : _position(definition.position), _active(definition.active), _index(index)
    {
    }
    engine::Point getPlacePosition() const override { return _position; }
    bool getActive() const override { return _active; }
    void setActive(bool active) override { _active = active; }
    int getIndex() const override { return _index; }

private:
    engine::Point _position;
    bool _active = true;
    int _index = 0;
};

class HeadlessBoardLayer : public BoardLayer
{
public:
    // What the board told the layer, by call.
    struct Calls
    {
        int startGame = 0;
        int firstWave = 0;
        int startWave = 0;
        int waveFinished = 0;
        int createUnit = 0;
        int deathUnit = 0;
        int deathCanceled = 0;
        int effects = 0;
        int waveIcons = 0;
        int heroMenu = 0;
        int shakes = 0;
        int finishGame = 0;
        int levelFinished = 0;
    };

    explicit HeadlessBoardLayer(IntrusivePtr<GameBoard> board);
    ~HeadlessBoardLayer() override;
    HeadlessBoardLayer(const HeadlessBoardLayer&) = delete;
    HeadlessBoardLayer& operator=(const HeadlessBoardLayer&) = delete;

    GameBoard& board() { return *_board; }
    // Runs the fixed steps that dt completes: wave icon countdowns, then the board.
    void update(float dt);
    // Without wave icons every wave starts as soon as the one before has spawned.
    void setWaveIcons(bool shown) { _waveIcons = shown; }
    // The place the player tapped last (the build menu's place).
    void selectTowerPlace(int index);
    const std::vector<IntrusivePtr<HeadlessTowerPlace>>& getTowerPlaces() const { return _places; }
    engine::Node* getObjectsNode() const { return _objects.ptr(); }
    const Calls& calls() const { return _calls; }
    const std::set<std::string>& getExcludedTowers() const { return _excluded; }
    const std::optional<FinishLevelParams>& getFinishParams() const { return _finish; }
    // The hit visuals on the map now, oldest first.
    const ShootsEffectNodes& getEffects() const { return _effects; }
    // Advances the visuals that no running scene advances, and forgets those that have ended.
    void advanceEffects(float dt);

    void loadLevel(int levelIndex, const pugi::xml_node& map) override;
    engine::Size getMapSize() const override { return _mapSize; }
    void excludeTower(const std::string& name) override { _excluded.insert(name); }
    std::vector<engine::Node*> getDecorations(const std::string& name) override;
    NodeExt* getEventContext() override { return _objects.ptr(); }
    void loadInGameResources(const std::string& name) override {}

    BoardTowerPlace* addTowerPlace(const TowerPlaseDef& definition) override;
    void eraseTowerPlace(BoardTowerPlace* place) override;
    int getTowerPlaceIndex(const engine::Point& point) override;
    BoardTowerPlace* getSelectedTowerPlaces() override { return _selected.ptr(); }
    BoardTowerPlace* getTowerPlaceInLocation(const engine::Point& point) override;
    std::vector<BoardTowerPlace*> listTowerPlaces() override;

    void addObject(engine::Node* node, int z) override;
    void removeObject(engine::Node* node) override;
    void createEffect(Unit* shooter, Unit* target, const std::string& effectName) override;
    void onCreateUnit(Unit* unit) override { ++_calls.createUnit; }
    void onDeathUnit(Unit* unit) override { ++_calls.deathUnit; }
    void onDeathCanceled(Unit* unit) override { ++_calls.deathCanceled; }
    void shake(float strength) override { ++_calls.shakes; }

    void startGame() override { ++_calls.startGame; }
    void onFirstWave() override { ++_calls.firstWave; }
    void onStartWave(const WaveInfo& wave) override { ++_calls.startWave; }
    void onWaveFinished() override { ++_calls.waveFinished; }
    void onFinishGame(const FinishLevelParams& params) override;
    void onLevelFinished(const FinishLevelParams& params) override;

    bool hasWaveIcons() const override { return _waveIcons; }
    void createIconForWave(const std::vector<engine::Point>& route, const WaveInfo& wave, unsigned layer,
                           const std::vector<std::string>& names, float delay) override;
    void createHeroMenu() override { ++_calls.heroMenu; }
    bool getWaveCountdown(float& elapsed, float& duration) const override;
    void callWave() override;

private:
    engine::Size readMapSize(int levelIndex, const pugi::xml_node& map) const;
    void addDecorations(const pugi::xml_node& decorations);
    HeadlessTowerPlace* placeAt(const engine::Point& point) const;

    IntrusivePtr<GameBoard> _board;
    IntrusivePtr<NodeExt_> _objects;
    FixedSteps _steps;
    engine::Size _mapSize;
    std::vector<IntrusivePtr<HeadlessTowerPlace>> _places;
    int _placesMade = 0;
    IntrusivePtr<HeadlessTowerPlace> _selected;
    std::vector<IntrusivePtr<engine::Node>> _decorations;
    std::set<std::string> _excluded;
    bool _waveIcons = true;
    // Seconds until the announced wave is called, and the whole countdown.
    std::optional<float> _waveCall;
    float _waveCallDuration = 0;
    // The most an early call of a wave pays (at the start of its countdown).
    int _earlyCallMoney = 0;
    std::optional<FinishLevelParams> _finish;
    ShootsEffectNodes _effects;
    Calls _calls;
};
