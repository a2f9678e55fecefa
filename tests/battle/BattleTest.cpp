/*
 * Plays small battles without a screen, on content that the tests write themselves. A test writes
 * units and a level as XML, starts the battle, spawns further units where it needs them and lets
 * time pass with run(). Files have to be written before the call that loads them. The board is
 * reached through the layer that startBattle() creates, so spawning and running need a started
 * battle. Money and lives are read from the shared ScoreCounter, not from the board.
 */
#include "tests/battle/BattleTest.h"

#include <cmath>

#include "game/EllipseRange.h"
#include "game/unit/HeroExp.h"
#include "game/unit/UnitWithFadeEffects.h"
#include "ml/ObjectFactory.h"
#include "support/ScoreCounter.h"

namespace td::test
{

void BattleTest::SetUp()
{
    CatalogueTest::SetUp();
    Singlton<HeroExp>::reset();
    config("isometricValue", "1");
    // Comes after the setting is written, so that a value kept from an earlier test gives way to
    // the 1.
    resetIsometricValue();
    Unit::resetIdCounter();
    // Together with the restarted unit ids, a fixed seed makes each battle run the same way
    // whatever ran before.
    engine::Random48::global().seed48(1);
    // A static list outlives the boards, so heroes of an earlier test would otherwise turn up
    // here.
    GameBoard::heroesOnLevel.clear();
    write("ini/skills.xml", "<skills/>");
    writeMapImage("images/square.png", 1, 1);
}

void BattleTest::TearDown()
{
    // The layer goes first, while the shared objects its battle uses are still in place.
    _layer.reset();
    Singlton<HeroExp>::reset();
    resetIsometricValue();
    CatalogueTest::TearDown();
}

std::string BattleTest::towerMachine(const std::string& params)
{
    // The normal round is sleep, cocking, readyfire, charging, waittarget and back to readyfire
    // while there is a target. Without one, waittarget leads through relaxation to sleep. `params`
    // supplies the times of the states.
    return "<machine_unit start_state=\"sleep\"><transitions>"
           "<sleep seetarget=\"cocking\"/><cocking ready=\"readyfire\"/><readyfire charge=\"charging\"/>"
           "<readyfire notarget=\"waittarget\"/><charging ready=\"waittarget\"/>"
           "<waittarget seetarget=\"readyfire\"/><waittarget relax=\"relaxation\"/>"
           "<relaxation sleep=\"sleep\"/></transitions><params>" +
           params + "</params></machine_unit>";
}

std::string BattleTest::creepMachine(const std::string& params, const std::string& start)
{
    // The caller picks the first state; "death" can be reached from "move" and "stop", but not
    // from "enter".
    return "<machine_unit start_state=\"" + start +
           "\"><transitions><enter stop=\"move\"/><move stop=\"stop\"/><move die=\"death\"/>"
           "<stop move=\"move\"/><stop die=\"death\"/><death stop=\"stop\"/></transitions><params>" +
           params + "</params></machine_unit>";
}

void BattleTest::writeUnit(const std::string& name, const std::string& attributes,
                           const std::string& body) const
{
    write("ini/units/" + name + ".xml", "<unit " + attributes + ">" + body + "</unit>");
}

void BattleTest::writeTower(const std::string& name, int level, float radius, float damage,
                            const std::string& extraAttributes, const std::string& effects,
                            float charging) const
{
    // The level goes into the file name only: "gun" at level 2 is written to gun2.xml, while its
    // name attribute stays "gun". Each level therefore needs a call of its own.
    writeUnit(name + std::to_string(level),
              "name=\"" + name + "\" unittype=\"tower\" radius=\"" + std::to_string(radius) +
                  "\" allowtargets=\"earth\" maxlevel=\"3\" " + extraAttributes,
              "<effects><positive damage=\"" + std::to_string(damage) + "\" " + effects + "/></effects>" +
                  towerMachine("<state_readyfire charge_volume=\"1\"/><state_charging duration=\"" +
                               std::to_string(charging) + "\"/><state_waittarget duration=\"0.5\"/>"));
}

void BattleTest::writeCreep(const std::string& name, float health, float velocity,
                            const std::string& extraAttributes, const std::string& effects) const
{
    writeUnit(name,
              "unittype=\"creep\" health=\"" + std::to_string(health) + "\" velocity=\"" +
                  std::to_string(velocity) + "\" lifecost=\"1\" turnonattack=\"no\" " + extraAttributes,
              "<effects><positive " + effects + "/></effects>" + creepMachine());
}

void BattleTest::writeMapImage(const std::string& relative, int width, int height) const
{
    // Writes just the signature, the header chunk and the end chunk. That is enough to read a size
    // from, but there are no pixels and the checksums are zero, so it cannot be decoded as a
    // picture.
    std::string header = "\x89PNG\r\n\x1a\n";
    auto be32 = [&header](uint32_t v)
    {
        // PNG numbers have the highest byte first: 1000 is 0x3E8 and becomes 00 00 03 E8.
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<char>((v >> shift) & 0xFF));
    };
    // The header chunk holds 13 bytes: four each for width and height, and five for the format.
    be32(13);
    header += "IHDR";
    be32(static_cast<uint32_t>(width));
    be32(static_cast<uint32_t>(height));
    // The length is given because the zero bytes would otherwise end the string after two
    // characters. 8 is the bit depth and 6 the colour type with alpha.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    be32(0);
    be32(0);
    header += "IEND";
    be32(0);
    write(relative, header);
}

void BattleTest::writeLevel(const std::string& body, int index) const
{
    // Every level gets the same 1000 x 1000 background, the range in which straightLevel() puts
    // its points.
    writeMapImage("images/maps/test.png", 1000, 1000);
    write("ini/maps/map" + std::to_string(index) + ".xml",
          "<map bg=\"images/maps/test.png\">" + body + "</map>");
}

std::string BattleTest::straightLevel(const std::string& params, const std::string& waves)
{
    // One ground route crosses the map at y = 500. Both tower places lie 100 below or above that
    // line, and only the first is open.
    return "<normal " + params +
           "/><routes><route name=\"0\" type=\"earth\"><main><point x=\"0\" y=\"500\"/>"
           "<point x=\"1000\" y=\"500\"/></main></route></routes>"
           "<towerplaces><place x=\"300\" y=\"600\" active=\"yes\"/><place x=\"700\" y=\"600\" "
           "active=\"no\"/>"
           "</towerplaces><waves>" +
           waves + "</waves>";
}

void BattleTest::startBattle(int level, GameMode mode)
{
    IntrusivePtr<GameBoard> made = GameBoard::create();
    // The seed is set before the level is loaded, so that loading already draws from it.
    made->setRandomSeed(7);
    _layer = std::make_unique<HeadlessBoardLayer>(made);
    // board() works through the layer, which therefore has to exist by now. A failure here leaves
    // only this function.
    ASSERT_TRUE(board().loadLevel(level, mode));
}

void BattleTest::startEmptyBoard()
{
    writeLevel(straightLevel("startscore=\"0\" healths=\"10\""));
    startBattle();
}

Unit* BattleTest::spawnCreep(const std::string& name, const engine::Point& at)
{
    // The route is the single point the creep stands on, so there is no second point to walk to.
    return board().createCreep(name, {at}, at);
}

Unit* BattleTest::spawnTower(const std::string& name, const engine::Point& at, unsigned level)
{
    IntrusivePtr<Unit> tower = board().buildTower(name, level, nullptr);
    // A name and level that give no unit lead to a null result, which the caller has to check.
    if (!tower)
        return nullptr;
    tower->placeAt(at);
    board().addUnit(tower);
    // The local pointer lets go on return; the unit lives on because the board holds it, and only
    // for that long.
    return tower.ptr();
}

void BattleTest::run(float seconds, int fps)
{
    // Rounding keeps a product just below a whole number from losing a frame. 2.5 seconds at 30
    // frames give 75 updates of 1/30 second each.
    const int frames = static_cast<int>(std::lround(seconds * static_cast<float>(fps)));
    for (int i = 0; i < frames; ++i)
        _layer->update(1.f / static_cast<float>(fps));
}

int BattleTest::money() const
{
    return ScoreCounter::shared().getMoney(kMoneyGear);
}

int BattleTest::lives() const
{
    return ScoreCounter::shared().getMoney(kMoneyLives);
}

void BattleTest::setMoney(int amount) const
{
    ScoreCounter::shared().setMoney(kMoneyGear, amount, false);
}

}  // namespace td::test
