// Unit files are data: a wrong one is logged with its name and left out; the battle goes on.
#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

// Feeds the board wrong unit, level, bullet and tower files and checks two things each time: the
// log names the fault, and the board stays usable. Faults differ in weight. A broken creep or
// tower file gives a null unit, an unknown trajectory loses only the shot, and a bad resistance is
// replaced by 1 while the unit is still made. A log capture is opened shortly before the call
// under test, so that its messages are the ones searched.
class ContentErrorsTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        writeTower("gun", 1, 100, 5);
        writeTowers("", R"(<tower name="gun"><cost value="10"/><sell value="0.5"/></tower>)");
        writeLevel(straightLevel(R"(startscore="100" healths="10")"));
        startBattle();
    }
};

TEST_F(ContentErrorsTest, AWrongCreepFileIsLoggedWithItsNameAndNoCreepIsMade)
{
    struct Case
    {
        const char* name;
        const char* content;  // null: no file
        const char* logged;
    };
    // In a transition the element is the state left, the attribute is the event and its value the
    // state entered. So stop="hover" fails on the state, and explode="stop" on the event. The file
    // named empty holds only a comment and therefore has no root element.
    const Case cases[] = {
        {"ghost", nullptr, "ini/units/ghost.xml"},
        {"broken", "<unit health=\"5\"", "ini/units/broken.xml"},
        {"lost",
         "<unit><machine_unit><transitions><move stop=\"hover\"/></transitions></machine_unit></unit>",
         "ini/units/lost.xml: machine_unit names an unknown state [hover]"},
        {"noisy",
         "<unit><machine_unit><transitions><move explode=\"stop\"/></transitions></machine_unit></unit>",
         "ini/units/noisy.xml: machine_unit names an unknown event [explode]"},
        {"backwards", "<unit velocity=\"-3\"/>",
         "ini/units/backwards.xml: velocity [-3] is negative; unit skipped"},
        {"crowd", "<unit maxtargets=\"-2\"/>",
         "ini/units/crowd.xml: maxtargets [-2] is negative; unit skipped"},
        {"empty", "<!-- nothing -->", "ini/units/empty.xml"},
        {"circle", "<unit template=\"ini/units/templates/round.xml\"/>",
         "ini/units/circle.xml: its template chain comes back to [ini/units/circle.xml]; unit skipped"},
    };
    // Closes the ring circle -> round -> circle. It must exist before the loop reaches circle, or
    // the chain would end at an unreadable template instead of coming back.
    write("ini/units/templates/round.xml", "<unit template=\"ini/units/circle.xml\" health=\"3\"/>");
    for (const Case& c : cases)
    {
        if (c.content)
            write(std::string("ini/units/") + c.name + ".xml", c.content);
        // A fresh capture for each row, so that a message from an earlier row can't satisfy this
        // one.
        LogCapture log;
        EXPECT_EQ(board().createCreep(c.name, {{0, 500}, {1000, 500}}, engine::Point(0, 500)), nullptr)
            << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
    }
    // Frames after all the failures show that no half-made creep was left behind to be updated.
    run(1);
    EXPECT_TRUE(board().getUnits().empty());
}

TEST_F(ContentErrorsTest, ALevelWithoutItsFileIsNotLoaded)
{
    LogCapture log;
    IntrusivePtr<GameBoard> other = GameBoard::create();
    HeadlessBoardLayer headless(other);

    EXPECT_FALSE(other->loadLevel(7, GameMode::normal));

    EXPECT_TRUE(log.contains("cannot parce file [ini/maps/map7.xml]"));
    // A frame on a board whose level failed to load must pass without effect.
    headless.update(1);
    EXPECT_TRUE(other->getUnits().empty());
}

TEST_F(ContentErrorsTest, ATowerWithoutItsFileIsNotBuiltAndCostsNothing)
{
    // The laser has a price but no unit file, so the failure comes at reading the unit, after the
    // catalogue has accepted the name.
    writeTowers(
        "", R"(<tower name="gun"><cost value="10"/></tower><tower name="laser"><cost value="10"/></tower>)");
    layer().selectTowerPlace(0);
    LogCapture log;

    EXPECT_EQ(board().createTower("laser", true), nullptr);

    EXPECT_EQ(money(), 100);
    EXPECT_TRUE(log.contains("ini/units/laser1.xml"));
    // The place isn't selected again: the failed attempt must have left both the selection and the
    // place as they were. It comes after the money check because this gun costs 10.
    EXPECT_NE(board().createTower("gun", true), nullptr);
}

TEST_F(ContentErrorsTest, ABulletOfAnUnknownTrajectoryIsNotFiredAndTheTowerGoesOn)
{
    writeUnit("arc", R"(trajectory="spiral" velocity="100" radius="5")", "");
    writeTower("mortar", 1, 300, 5, R"(bullet="ini/units/arc.xml")");
    // The creep stands 100 away within a reach of 300, so the tower has a target for the whole
    // run.
    Unit* mortar = spawnTower("mortar", engine::Point(500, 600));
    writeCreep("walker", 50, 0);
    spawnCreep("walker", engine::Point(500, 500));
    LogCapture log;

    run(2);

    EXPECT_TRUE(log.contains("ini/units/arc.xml: trajectory [spiral] is neither line nor parabolic"));
    // Just the tower and the creep: no bullet stays on the board.
    EXPECT_EQ(board().getUnits().size(), 2u);
    // Still in its firing cycle, so a shot that could not be made doesn't stall the machine.
    EXPECT_FALSE(mortar->isState(MachineUnit::state_sleep));
}

TEST_F(ContentErrorsTest, AResistanceNotAboveZeroIsLoggedAndReadAsOne)
{
    // Resistance divides an element's rate, so 0 would divide by zero and a negative value would
    // turn burning into healing.
    writeCreep("odd", 50, 0, "", R"(fireResist="0" iceResist="-1")");
    LogCapture log;

    Unit* creep = spawnCreep("odd", engine::Point(500, 500));

    ASSERT_NE(creep, nullptr);
    EXPECT_FLOAT_EQ(creep->getEffect().positive.fireResist, 1);
    EXPECT_FLOAT_EQ(creep->getEffect().positive.iceResist, 1);
    EXPECT_TRUE(log.contains("ini/units/odd.xml: effects/positive: fireResist must be above 0; using 1"));
}

}  // namespace
}  // namespace td::test
