// A battle with skill-using creeps, a sniper and hit visuals gives the same state whatever the frame
// rate and on every run and build.
#include "tests/battle/BattleTest.h"
#include "tests/battle_skills/BattleSheets.h"

namespace td::test
{
namespace
{

// The state at the end of the battle, as the release build computes it; the sanitizer build must find
// the same.
const uint64_t kGoldenHash = 0x086248d7d7c10260ull;

// Writes its own units and level, so the hash depends on the sheets below and not on shipped
// content. play() runs the whole battle at a given frame rate and returns the board's state hash;
// the test compares four such runs with each other and with kGoldenHash. A change to any number in
// the sheets, to a tower's place or to a rule of the battle can change the hash.
class SkillsDeterminismTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        loadBattleSheets();
        // All three towers take the same state timings, through towerMachine().
        const std::string cycle =
            "<state_readyfire charge_volume=\"1\"/><state_charging duration=\"0.7\"/>"
            "<state_waittarget duration=\"0.5\"/><state_relaxation duration=\"0.3\"/>";
        writeUnit(
            "gun1",
            R"(name="gun" unittype="tower" radius="160" allowtargets="earth" effect_on_shoot="type:bullet")",
            R"(<effects><positive damage="30" fireRate="3" fireTime="1.5"/></effects>)" +
                towerMachine(cycle));
        writeUnit(
            "frost1",
            R"(name="frost" unittype="tower" radius="140" allowtargets="earth" effect_on_shoot="type:ice")",
            R"(<effects><positive damage="2" velocityRate="0.5" velocityTime="2"/></effects>)" +
                towerMachine(cycle));
        // The tower itself has radius 0 and damage 0; its reach of 400 and its 40 damage belong to
        // the skill.
        writeUnit("sniper1",
                  R"(name="sniper" unittype="tower" radius="0" effect_on_shoot="type:laser,width:2")",
                  "<effects><positive damage=\"0\"/></effects>" + towerMachine(cycle) +
                      R"(<skills><sniper delay="3" prepare="0.8" colling="0.4" radius="400">
                           <effects><positive damage="40"/></effects></sniper></skills>)");
        // Common attributes of the creeps. Health is left out because each unit appends its own,
        // from 70 for the medic to 150 for the stomper.
        const std::string walker = R"(unittype="creep" velocity="50" lifecost="1" turnonattack="no")";
        writeUnit("walker", walker + R"( health="80")", creepMachine());
        writeUnit("medic", walker + R"( health="70")",
                  creepMachine() + R"(<skills><medic radius="120" frequence="2.5" health="20" duration="0.8"
                      maxtargets="3" effect_description="type:medic"/></skills>)");
        writeUnit(
            "shielded", walker + R"( health="120")",
            creepMachine() +
                R"(<skills><skillcounter damage="4" timeactive="2" skilltype="shield" skillvalue="0.3"/></skills>)");
        writeUnit(
            "stomper", walker + R"( health="150")",
            creepMachine() +
                R"(<skills><runeventsbytime frequence="3" stopunit="yes" stopduration="0.7"/></skills>)");
        // The first wave asks for a random lane, so the equal hashes also require the random
        // choices to repeat from run to run. The second wave packs the skilled creeps closer and
        // raises health by a rate of 1.2.
        writeLevel(R"(<normal startscore="0" healths="30" star1="1" star2="10" star3="20"/>
            <routes><route name="0" type="earth">
              <main><point x="0" y="500"/><point x="500" y="500"/><point x="600" y="300"/><point x="1000" y="300"/></main>
              <left><point x="0" y="520"/><point x="510" y="520"/><point x="610" y="320"/><point x="1000" y="320"/></left>
              <right><point x="0" y="480"/><point x="490" y="480"/><point x="590" y="280"/><point x="1000" y="280"/></right>
            </route></routes>
            <waves defaultdelayonewave="2">
              <wave defaultname="walker" defaultdelay="0.6" defaultscore="5" defaulthealthrate="1" defaultroutesubtype="random">
                <creep name="walker"/><creep name="medic"/><creep name="shielded"/><creep name="walker"/>
                <creep name="stomper"/><creep name="medic"/><creep name="walker"/><creep name="shielded"/>
              </wave>
              <wave defaultname="shielded" defaultdelay="0.5" defaultscore="6" defaulthealthrate="1.2">
                <creep name="medic"/><creep name="shielded"/><creep name="stomper"/><creep name="walker"/>
                <creep name="medic"/><creep name="shielded"/><creep name="stomper"/><creep name="medic"/>
              </wave>
            </waves>)");
    }

    // Plays 60 seconds at `fps` frames a second; the towers stand from the start.
    uint64_t play(int fps)
    {
        // The test calls play() four times on one fixture, so each battle has to start afresh;
        // anything left over from the last one would show as a different hash.
        startBattle();
        spawnTower("gun", engine::Point(150, 440));
        spawnTower("gun", engine::Point(300, 560));
        spawnTower("frost", engine::Point(520, 420));
        spawnTower("sniper", engine::Point(700, 380));
        spawnTower("gun", engine::Point(800, 240));
        // The frame count grows with fps while the time stays at 60 seconds: 1800 updates at 30
        // fps, 8640 at 144.
        for (int frame = 0; frame < fps * 60; ++frame)
            layer().update(1.f / static_cast<float>(fps));
        // The board advances in fixed steps of 1/60 second, so 60 seconds make 3600 steps at any
        // frame rate. At 144 fps a frame is shorter than a step and some frames advance nothing.
        // One step more or less would already change the hash, and this check tells that case
        // apart.
        EXPECT_EQ(board().getStepCount(), 60u * 60u) << fps << " frames a second";
        return board().stateHash();
    }
};

TEST_F(SkillsDeterminismTest, TheSameBattleWithSkillsAtAnyFrameRateAndOnEveryRun)
{
    const uint64_t first = play(60);
    // The results and the count of visuals are taken here because the next play() starts a new
    // battle.
    const FinishLevelParams end = board().getFinishParams();
    const int visuals = layer().calls().effects;
    const uint64_t again = play(60);
    const uint64_t slow = play(30);
    const uint64_t fast = play(144);

    EXPECT_EQ(again, first);
    EXPECT_EQ(slow, first);
    EXPECT_EQ(fast, first);
    // On failure the hash is printed in hex, the form in which kGoldenHash is written.
    EXPECT_EQ(first, kGoldenHash) << std::hex << "0x" << first;
    // The battle did take place, with its visuals.
    EXPECT_TRUE(board().isFinished());
    // Loose bounds that keep the hash from covering an empty battle: the level gives 30 lives, so
    // fewer than 30 means that creeps got through, and more than 0 that the battle was not lost.
    EXPECT_GT(end.kills, 3);
    EXPECT_GT(end.lives, 0);
    EXPECT_LT(end.lives, 30);
    EXPECT_GT(visuals, 50);
}

}  // namespace
}  // namespace td::test
