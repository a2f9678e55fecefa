#pragma once
// The board's window onto its screen: every call the board makes when something visible happens, and
// the few questions it asks (map size, tower places, decorations). The battle scene's game layer
// implements it; HeadlessBoardLayer runs a board with no scene and no window.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Types.h"
#include "game/FinishLevelParams.h"
#include "game/TowerPlaseDef.h"

namespace engine
{
class Node;
}
class NodeExt;
class Unit;
struct WaveInfo;

class BoardLayer
{
public:
    virtual ~BoardLayer() = default;

    // --- the level: builds the map from the level file's root element, then starts the board's game.
    virtual void loadLevel(int levelIndex, const pugi::xml_node& map) = 0;
    // The size of the map content, in map coordinates.
    virtual engine::Size getMapSize() const = 0;
    virtual void excludeTower(const std::string& name) = 0;
    // The decorations of the map with that node name, in map order.
    virtual std::vector<engine::Node*> getDecorations(const std::string& name) = 0;
    // The node extension that runs the level file's event lists.
    virtual NodeExt* getEventContext() = 0;
    // Makes the sheets of a unit ready before it is built during the battle.
    virtual void loadInGameResources(const std::string& name) = 0;

    // --- tower places: null when no place is there.
    virtual BoardTowerPlace* addTowerPlace(const TowerPlaseDef& definition) = 0;
    virtual void eraseTowerPlace(BoardTowerPlace* place) = 0;
    virtual int getTowerPlaceIndex(const engine::Point& point) = 0;
    virtual BoardTowerPlace* getSelectedTowerPlaces() = 0;
    virtual BoardTowerPlace* getTowerPlaceInLocation(const engine::Point& point) = 0;
    // Every place without a tower, dug out or not, in layer order.
    virtual std::vector<BoardTowerPlace*> listTowerPlaces() { return {}; }

    // --- objects on the map.
    virtual void addObject(engine::Node* node, int z) = 0;
    virtual void removeObject(engine::Node* node) = 0;
    // The shot visual of a hit.
    virtual void createEffect(Unit* shooter, Unit* target, const std::string& effectName) = 0;
    virtual void onCreateUnit(Unit* unit) = 0;
    virtual void onDeathUnit(Unit* unit) = 0;
    virtual void onDeathCanceled(Unit* unit) = 0;
    // Shakes the map (an air strike's bomb bursts with strength 1).
    virtual void shake(float strength) {}

    // --- the course of the battle.
    virtual void startGame() = 0;
    virtual void onFirstWave() = 0;
    virtual void onStartWave(const WaveInfo& wave) = 0;
    virtual void onWaveFinished() = 0;
    virtual void onFinishGame(const FinishLevelParams& params) = 0;
    // The scene's end of a level: rewards through the level catalogue.
    virtual void onLevelFinished(const FinishLevelParams& params) = 0;

    // --- the interface: whether it exists and shows wave icons (it is not scroll-only).
    virtual bool hasWaveIcons() const = 0;
    // A wave icon at the start of a route; calling the wave (or its countdown) resumes the waves.
    virtual void createIconForWave(const std::vector<engine::Point>& route, const WaveInfo& wave,
                                   unsigned layer, const std::vector<std::string>& names, float delay) = 0;
    virtual void createHeroMenu() = 0;
    // The countdown of the announced wave's icon, seconds; false while no wave is announced.
    virtual bool getWaveCountdown(float& elapsed, float& duration) const { return false; }
    // The player taps the announced wave's icon: the wave comes now, with the early-call bonus.
    virtual void callWave() {}
};
