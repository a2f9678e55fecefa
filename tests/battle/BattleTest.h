#pragma once
// A battle on fixtures written by the test: unit files, a level file with its map image, the tower
// catalogue, and a board on a headless layer. Frames are stepped by the test.
#include <memory>
#include <string>
#include <vector>

#include "game/HeadlessBoardLayer.h"
#include "game/gameboard.h"
#include "tests/catalogues/CatalogueTest.h"

namespace td::test
{

class BattleTest : public CatalogueTest
{
protected:
    // The shipped test level with every enemy kind, outside the campaign (ini/maps/map9.xml).
    static constexpr int kProvingGround = 9;

    void SetUp() override;
    void TearDown() override;

    // The machine of a tower: sleep -> cocking -> readyfire -> charging -> waittarget, back to readyfire
    // while a target is seen, else relaxation -> sleep. `params` goes into the "params" element.
    static std::string towerMachine(const std::string& params);
    // The machine of a walker: enter -> move, stop and die from every state, death -> stop.
    static std::string creepMachine(const std::string& params = "<state_death duration=\"0.5\"/>",
                                    const std::string& start = "enter");
    // "ini/units/" + name + ".xml" with the root attributes and the body.
    void writeUnit(const std::string& name, const std::string& attributes, const std::string& body) const;
    // A tower level: reach, damage, a volley of `volume` shots, `charging` seconds between volleys.
    void writeTower(const std::string& name, int level, float radius, float damage,
                    const std::string& extraAttributes = "", const std::string& effects = "",
                    float charging = 1) const;
    // A creep of that health and speed.
    void writeCreep(const std::string& name, float health, float velocity,
                    const std::string& extraAttributes = "", const std::string& effects = "") const;
    // A PNG header of that size (the headless layer reads only the header).
    void writeMapImage(const std::string& relative, int width, int height) const;
    // "ini/maps/map0.xml": a 1000 x 1000 map with the body (routes, places, waves, parameters).
    void writeLevel(const std::string& body, int index = 0) const;
    // A straight route from (0, 500) to (1000, 500) and tower places at (300, 600) and (700, 600).
    static std::string straightLevel(const std::string& params, const std::string& waves = "");

    // A board on a headless layer, with the level loaded.
    void startBattle(int level = 0, GameMode mode = GameMode::normal);
    // A board on a headless layer of a 1000 x 1000 map, without a level.
    void startEmptyBoard();
    GameBoard& board() { return _layer->board(); }
    HeadlessBoardLayer& layer() { return *_layer; }
    // A creep of the unit file standing still at the point.
    Unit* spawnCreep(const std::string& name, const engine::Point& at);
    // A tower of the unit file name + level at the point, outside the tower places.
    Unit* spawnTower(const std::string& name, const engine::Point& at, unsigned level = 1);
    // Frames of 1/fps seconds through the layer until `seconds` have passed.
    void run(float seconds, int fps = 60);
    int money() const;
    int lives() const;
    void setMoney(int amount) const;

private:
    std::unique_ptr<HeadlessBoardLayer> _layer;
};

}  // namespace td::test
