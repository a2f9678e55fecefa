// A scripted battle gives the same state whatever the frame rate and on every run and build.
#include <functional>

#include "game/unit/HeroExp.h"
#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

// The state at the end of the scripted battle, as the release build computes it; the sanitizer build
// must find the same.
const uint64_t kGoldenHash = 0xdbafe30b705c5500ull;

// Writes a whole small game of towers, creeps, hero, skills and a level, plays it by script for 90
// seconds and reduces the final board to one hash. The hash must be equal over repeated runs and
// at 30, 60 and 120 frames a second, and must match the stored constant. This rests on the board
// advancing in fixed steps, 60 to the second, however long a frame is, and on the script being
// tied to those steps. All content is written before the first run and each run starts a new
// battle from it.
class DeterminismTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        writeContent();
        writeSkillsAndHero();
    }

    // A hero with arched arrows, paratroopers, an air strike and a mine, and creeps that fight back.
    void writeSkillsAndHero() const
    {
        // Switches the hero on and fixes the choice at one, with least and most both 1. The script
        // takes the first hero from the list, and each run checks that there is exactly one.
        config("useHero", "yes");
        config("minLevelHero", "0");
        config("heroesCount", "1");
        config("heroesCountSelectMin", "1");
        config("heroesCountSelectMax", "1");
        write("ini/skills.xml", R"(<skills distance_to_road="60">
            <soldier><level count="2" lifetime="8"/><level count="3" lifetime="12"/></soldier>
            <bomber><level cooldown="30"/></bomber></skills>)");
        // Stand, walk, fight and die; a creep walks once it has entered.
        const std::string fights =
            "<stop move=\"move\"/><stop seetarget=\"cocking\"/><move stop=\"stop\"/>"
            "<cocking ready=\"readyfire\"/><cocking notarget=\"stop\"/><cocking move=\"move\"/>"
            "<readyfire charge=\"charging\"/><readyfire notarget=\"stop\"/><readyfire move=\"move\"/>"
            "<charging ready=\"readyfire\"/><charging notarget=\"stop\"/><charging move=\"move\"/>"
            "<enter stop=\"stop\"/><enter die=\"death\"/><stop die=\"death\"/><move die=\"death\"/>"
            "<cocking die=\"death\"/><readyfire die=\"death\"/><charging die=\"death\"/>"
            "<death stop=\"stop\"/>";
        const std::string fighter = "<transitions>" + fights + "</transitions>";
        // Shared by hero, soldier and brute: 0.2 seconds of cocking, then one blow for every 0.7
        // seconds of charging while a target stays.
        const std::string timing =
            "<state_cocking duration=\"0.2\"/><state_readyfire charge_volume=\"1\"/>"
            "<state_charging duration=\"0.7\"/>";
        // A bullet is a unit with its own machine. It begins in readyfire, needs no target there,
        // and passes through a death of 0.1 seconds into sleep.
        writeUnit(
            "arrow",
            R"(trajectory="parabolic" parabolicheight="60" radius="25" maxtargets="0" turnonattack="no")",
            "<machine_unit start_state=\"readyfire\"><transitions><readyfire die=\"death\"/>"
            "<death stop=\"sleep\"/></transitions><params><state_readyfire havetarget=\"no\"/>"
            "<state_death duration=\"0.1\"/></params></machine_unit>");
        // The shared transitions lead from death to stop, so after 6 seconds of death the hero
        // stands again. The canceled death expected at the end of the test depends on this.
        write("ini/units/hero/hero1.xml",
              R"(<unit name="hero1" unittype="hero" health="150" velocity="70" radius="140" handradius="40"
                 maxtargets="1" regeneration="4" bullet="ini/units/arrow.xml"><effects><positive damage="14"/></effects>
                 <machine_unit start_state="stop">)" +
                  fighter + "<params>" + timing +
                  "<state_death duration=\"6\"/></params></machine_unit></unit>");
        // Enters for 0.5 seconds and then stands, as the shared rules send enter to stop. It
        // fights what comes within its radius.
        writeUnit(
            "soldier",
            R"(unittype="desant" health="40" velocity="60" radius="100" handradius="30" maxtargets="1")",
            "<effects><positive damage=\"4\"/></effects><machine_unit start_state=\"enter\">" + fighter +
                "<params>" + timing +
                "<state_enter duration=\"0.5\"/><state_death duration=\"0.4\"/></params></machine_unit>");
        // Lists enter to move ahead of the shared rules, which hold enter to stop as well. One
        // state and event then has two rules, so their order is part of the content.
        writeUnit("brute", R"(unittype="creep" health="120" velocity="40" lifecost="1" radius="45" exp="10")",
                  std::string("<effects><positive damage=\"14\" armor=\"1\"/></effects><machine_unit "
                              "start_state=\"enter\">") +
                      "<transitions><enter stop=\"move\"/>" + fights + "</transitions>" + "<params>" +
                      timing + "<state_death duration=\"0.5\"/></params></machine_unit>");
        // Works once: the charge event leads from readyfire to death instead of charging, so there
        // is no second blow.
        writeUnit(
            "mine", R"(unittype="tower" radius="40" maxtargets="1" damagebysector="yes" sectorangle="180")",
            "<effects><positive damage=\"60\"/></effects><machine_unit start_state=\"sleep\"><transitions>"
            "<sleep seetarget=\"readyfire\"/><readyfire charge=\"death\"/><death stop=\"sleep\"/>"
            "</transitions><params><state_readyfire charge_volume=\"1\" havetarget=\"no\"/>"
            "<state_death duration=\"0.3\"/></params></machine_unit>");
        // Has no machine; its course is set by named actions. Plain delays stand in for movement,
        // with bombs timed at 0.6, 0.8 and 1 second. These three give the three shakes checked at
        // the end.
        writeUnit(
            "bomber",
            R"(unittype="airbomb" unitlayer="earth" allowtargets="earth" radius="90" damagebysector="yes" sectorangle="180")",
            "<effects><positive damage=\"30\"/></effects><actions>"
            "<action name=\"1_bomb_move\" value=\"DelayTime[0.6]\"/><action name=\"2_bomb_move\" "
            "value=\"DelayTime[0.8]\"/>"
            "<action name=\"3_bomb_move\" value=\"DelayTime[1]\"/><action name=\"3_place\" "
            "value=\"DelayTime[1.5]\"/></actions>");
    }

    void writeContent() const
    {
        write("ini/levels.xml", R"(<levels><level_1 star1="30" star2="45" star3="60"/></levels>)");
        // The start money of 200 pays for the gun at 50 and the cannon at 70 at second 0. The 80
        // left covers the frost tower at 60 at second 4 even without income.
        writeTowers("digcost=\"40\"", R"(<tower name="gun"><cost value="50,60"/><sell value="0.5"/></tower>
            <tower name="cannon"><cost value="70"/><sell value="0.5"/></tower>
            <tower name="frost"><cost value="60"/><sell value="0.5"/></tower>)");
        // The part of the firing cycle common to all three towers; each adds its own volley in
        // front.
        const std::string cycle =
            "<state_cocking duration=\"0.2\"/><state_charging duration=\"0.8\"/>"
            "<state_waittarget duration=\"0.5\"/><state_relaxation duration=\"0.3\"/>";
        // Damage is 9 at level 1 and 18 at level 2, in volleys of two shots 0.2 seconds apart. Of
        // the three towers only the gun may aim at the sky, so no other tower can target the
        // flyers.
        for (int level = 1; level <= 2; ++level)
            writeUnit("gun" + std::to_string(level),
                      R"(name="gun" unittype="tower" radius="150" allowtargets="earth,sky" maxlevel="2")",
                      "<effects><positive damage=\"" + std::to_string(9 * level) + "\"/></effects>" +
                          towerMachine("<state_readyfire charge_volume=\"2\" delay=\"0.2\"/>" + cycle));
        writeUnit("shell", R"(velocity="300" radius="40" sectorangle="180" maxtargets="0" turnonattack="no")",
                  "<machine_unit start_state=\"readyfire\"><transitions><readyfire die=\"death\"/>"
                  "<death stop=\"sleep\"/></transitions><params><state_readyfire havetarget=\"no\"/>"
                  "<state_death duration=\"0.2\"/></params></machine_unit>");
        writeUnit(
            "cannon1",
            R"(name="cannon" unittype="tower" radius="180" allowtargets="earth" damagebysector="yes" bullet="ini/units/shell.xml")",
            "<effects><positive damage=\"25\"/></effects>" +
                towerMachine("<state_readyfire charge_volume=\"1\"/>" + cycle));
        // Brings ice, fire and slowing in one hit, so all of them enter the hash. A walker drops
        // from 60 to 30, and the fire rate of 2 over the salamander's resistance of 4 burns 0.5 a
        // second.
        writeUnit("frost1",
                  R"(name="frost" unittype="tower" radius="130" allowtargets="earth" maxtargets="2")",
                  "<effects><positive damage=\"1\" iceRate=\"3\" iceTime=\"2\" fireRate=\"2\" fireTime=\"2\" "
                  "velocityRate=\"0.5\" velocityTime=\"1.5\"/></effects>" +
                      towerMachine("<state_readyfire charge_volume=\"1\"/>" + cycle));
        writeCreep("walker", 40, 60);
        writeCreep("runner", 20, 120);
        // Armour 3 turns a level 1 gun shot of 9 into 6, so the tank outlasts many volleys, and it
        // costs two lives if it gets through.
        writeCreep("tank", 150, 30, R"(lifecost="2")", R"(armor="3")");
        writeCreep("salamander", 50, 50, "", R"(fireResist="4")");
        writeCreep("flyer", 30, 80, R"(unitlayer="sky")");
        // Three waves of 6, 9 and 5 creeps. The first picks its lanes at random, so equal hashes
        // also require the same random draws in every run. In the last wave the salamanders have
        // 50 x 1.3 = 65 health.
        writeLevel(R"(<normal startscore="200" healths="15" star1="1" star2="8" star3="14"/>
            <routes>
              <route name="0" type="earth">
                <main><point x="0" y="500"/><point x="400" y="500"/><point x="500" y="300"/><point x="1000" y="300"/></main>
                <left><point x="0" y="520"/><point x="410" y="520"/><point x="510" y="320"/><point x="1000" y="320"/></left>
                <right><point x="0" y="480"/><point x="390" y="480"/><point x="490" y="280"/><point x="1000" y="280"/></right>
              </route>
              <route name="1" type="sky"><main><point x="0" y="800"/><point x="1000" y="700"/></main></route>
            </routes>
            <decorations><base_point x="250" y="530"/></decorations>
            <towerplaces><place x="350" y="600" active="yes"/><place x="450" y="400" active="yes"/>
              <place x="650" y="400" active="yes"/><place x="800" y="200" active="no"/></towerplaces>
            <waves defaultdelayonewave="2">
              <wave defaultname="walker" count="6" defaultdelay="0.7" defaultscore="6" defaulthealthrate="1" defaultroutesubtype="random"/>
              <wave defaultname="walker" defaulthealthrate="1" defaultscore="8" defaultdelay="0.5">
                <creep name="runner"/><creep name="tank" routesubtype="main"/><creep name="flyer" routeindex="1"/>
                <creep name="salamander"/><creep name="runner"/><creep name="flyer" routeindex="1"/><creep name="tank"/>
                <creep name="brute"/><creep name="brute" routesubtype="main"/>
              </wave>
              <wave defaultname="salamander" count="5" defaultdelay="0.6" defaultscore="9" defaulthealthrate="1.3"/>
            </waves>)");
    }

    // Plays 90 seconds of the battle at `fps` frames a second; the player acts at whole seconds.
    uint64_t play(int fps)
    {
        // Every run starts from the same record: the hero's level counts in the score of its kills.
        HeroExp::shared().setEXP("hero1", 0, false);
        // Makes a new board and layer, so anything wanted from the previous run must be copied out
        // before this call.
        startBattle();
        // Must stay sorted by second, since the loop stops at the first entry not yet due.
        // Positions depend on earlier entries: the three buildings use up the active places and
        // the cannon's sale puts its own at the back, so the front place at second 13 is the undug
        // one at (800, 200).
        const std::vector<std::pair<int, std::function<void()>>> script = {
            {0, [this] { board().createTower("gun", engine::Point(350, 600), true); }},
            {0, [this] { board().createTower("cannon", engine::Point(450, 400), true); }},
            {3, [this] { board().createActiveSkillUnit("mine", engine::Point(300, 505), 0, 1); }},
            {4, [this] { board().createTower("frost", engine::Point(650, 400), true); }},
            {7, [this]
             { board().upgradeTower(board().getTowerInLocation(engine::Point(350, 600)), true, true); }},
            {9, [this] { board().createActiveSkillUnit("soldier", engine::Point(430, 470), 0, 1, 1); }},
            {12, [this] { board().removeTower(board().getTowerInLocation(engine::Point(450, 400)), true); }},
            {13, [this] { board().activateTowerPlace(layer().getTowerPlaces().front()); }},
            {18, [this] { board().moveHero(board().getHeroes().front(), engine::Point(480, 330)); }},
            {22, [this] { board().createActiveSkillUnit("bomber", engine::Point(450, 350)); }},
            {30, [this] { board().createActiveSkillUnit("soldier", engine::Point(600, 320)); }},
        };
        size_t next = 0;
        const uint64_t stepsPerSecond = 60;
        for (int frame = 0; frame < fps * 90; ++frame)
        {
            // Waits for a step count and not for a frame, so an action of second 3 comes at step
            // 180 at any frame rate. A while is needed because several actions can share a second,
            // as the two buildings at 0 do.
            while (next < script.size() &&
                   board().getStepCount() >= static_cast<uint64_t>(script[next].first) * stepsPerSecond)
                script[next++].second();
            // Actions come before the frame, so those of second 0 act on a board that has not
            // moved yet.
            layer().update(1.f / static_cast<float>(fps));
        }
        EXPECT_TRUE(board().isFinished()) << fps << " frames a second";
        EXPECT_EQ(board().getHeroes().size(), 1u);
        // 90 x 60 = 5400 steps, whether they came in 2700 frames or in 10800. A lost or extra step
        // would show here before it muddles the hash.
        EXPECT_EQ(board().getStepCount(), 90u * stepsPerSecond);
        return board().stateHash();
    }
};

TEST_F(DeterminismTest, TheSameBattleAtAnyFrameRateAndOnEveryRun)
{
    const uint64_t first = play(60);
    // A copy, because the next run replaces the board it comes from.
    const FinishLevelParams end = board().getFinishParams();
    const uint64_t again = play(60);
    const uint64_t slow = play(30);
    const uint64_t fast = play(120);

    EXPECT_EQ(again, first);
    EXPECT_EQ(slow, first);
    EXPECT_EQ(fast, first);
    // The checks above compare runs of one process; this one also catches a change between builds.
    // Any change to the content, the script or the rules of the battle can alter the value, which
    // is printed in hex on failure in the form of the constant.
    EXPECT_EQ(first, kGoldenHash) << std::hex << "0x" << first;
    // The battle did take place: creeps died and some got through.
    EXPECT_GT(end.kills, 5);
    // The level starts with 15 lives, so at least one must have been lost.
    EXPECT_LT(end.lives, 15);
    EXPECT_EQ(end.waves, 3);
    // The hero hit with its arched arrows, fell and rose again; the strike dropped its three bombs.
    EXPECT_GT(board().getDamageTotal(board().getHeroes().front()), 0);
    EXPECT_GE(layer().calls().deathCanceled, 1);
    // Counts the last run only, as each run has a layer of its own.
    EXPECT_EQ(layer().calls().shakes, 3);
}

}  // namespace
}  // namespace td::test
