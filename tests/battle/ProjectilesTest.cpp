// Bullets on straight and arched paths, hitting or missing, and the air strike's three bombs.
#include <cmath>

#include "engine/action/FiniteTimeAction.h"
#include "game/unit/Airbomb.h"
#include "game/unit/Bullet.h"
#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

// Writes small unit files, puts shooters and creeps on a board, lets time pass and reads creep
// health to tell a hit from a miss. Arrows are launched from the bow's place with the bow as their
// shooter, and their file has to be written before the launch. Air strikes are requested from the
// board as an active skill, after the skills file, the level and the bomber's file exist. Arrows
// and strikes are held by counted pointers, so they can still be questioned after the board has
// let them go.
class ProjectilesTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        // A bow that never fires by itself: the test launches its arrows.
        writeUnit("bow1", R"(name="bow" unittype="tower" radius="0" maxtargets="0")",
                  R"(<effects><positive damage="10"/></effects>)");
        // The two numbers are health and speed: the walker stands still, while the runner moves at
        // 160 a second.
        writeCreep("walker", 100, 0);
        writeCreep("runner", 100, 160);
        startEmptyBoard();
        // The bow stands 100 units from the creeps at (500, 500), so an arrow at speed 400 flies
        // straight to them in 100 / 400 = 0.25 seconds.
        _bow = spawnTower("bow", engine::Point(500, 600));
    }

    // An arrow file: its trajectory and steering, and whether its file leads out of death.
    void writeArrow(const std::string& trajectory, bool steering, bool deathExit) const
    {
        // The arrow starts in readyfire and goes to death on die. With deathExit a stop leads on
        // to sleep; without it the machine has no transition out of death, and the arrow must
        // leave the board all the same.
        writeUnit(
            "arrow",
            R"(velocity="400" radius="20" maxtargets="0" turnonattack="no" trajectory=")" + trajectory +
                R"(" steering=")" + (steering ? "yes" : "no") + R"(")",
            std::string("<machine_unit start_state=\"readyfire\"><transitions><readyfire die=\"death\"/>") +
                (deathExit ? "<death stop=\"sleep\"/>" : "") +
                "</transitions><params><state_readyfire havetarget=\"no\"/>"
                "<state_death duration=\"0.1\"/></params></machine_unit>");
    }

    IntrusivePtr<Bullet> launch(Unit* target, bool onBoard = true)
    {
        // The launch point repeats the bow's own position, so flight distances in the tests are
        // measured from (500, 600).
        IntrusivePtr<Bullet> arrow =
            Bullet::create(&board(), "ini/units/arrow.xml", _bow, target, 0, engine::Point(500, 600));
        // An arrow kept off the board gets no time from the board's run, so a test can step it by
        // hand.
        if (arrow && onBoard)
            board().addUnit(arrow);
        return arrow;
    }

    bool onBoard(const Unit* unit)
    {
        // Both lists are searched because a dying unit is still held by the board, although it is
        // no longer among the living.
        for (const GameBoard::Units* list : {&board().getUnits(), &board().getDyingUnits()})
            for (const IntrusivePtr<Unit>& other : *list)
                if (other == unit)
                    return true;
        return false;
    }

    Unit* _bow = nullptr;
};

TEST_F(ProjectilesTest, BulletsArriveAndHitOrMissAndLeaveEitherWay)
{
    struct Case
    {
        const char* trajectory;
        bool steering;
        bool movingTarget;
        bool deathExit;
        bool hits;
    };
    // A walking creep covers 40 units during a straight flight of a quarter second, and more during an
    // arc; the arrow's radius is 20.
    const Case cases[] = {
        {"line", false, false, true, true},      {"line", false, true, true, false},
        {"line", true, true, true, true},        {"parabolic", false, false, true, true},
        {"parabolic", false, true, true, false}, {"parabolic", true, true, true, true},
        {"line", false, true, false, false},     {"line", false, false, false, true},
    };
    // Against the runner an unsteered arrow lands where the creep was: after 0.25 seconds it is 40
    // away, beyond the radius of 20. Steering follows the creep and hits.
    for (const Case& c : cases)
    {
        const std::string label = std::string(c.trajectory) + (c.steering ? " steering" : "") +
                                  (c.movingTarget ? " at a walker" : "") +
                                  (c.deathExit ? "" : ", no way out");
        writeArrow(c.trajectory, c.steering, c.deathExit);
        // The runner gets a route of its own along y = 500, starting at the spot where the walker
        // would stand, so both kinds of target are equally far away at launch.
        Unit* creep = c.movingTarget ? board().createCreep("runner", {{500, 500}, {1000, 500}}, {500, 500})
                                     : spawnCreep("walker", engine::Point(500, 500));
        ASSERT_NE(creep, nullptr);
        IntrusivePtr<Bullet> arrow = launch(creep);
        ASSERT_NE(arrow, nullptr) << label;

        // One second covers the flight and the 0.1 seconds of the death state.
        run(1);

        EXPECT_FLOAT_EQ(creep->getCurrentHealth(), c.hits ? 90.f : 100.f) << label;
        EXPECT_FALSE(onBoard(arrow)) << label;
        // Leaving the board must also cut the ties to parent and shooter, even though this test
        // still holds the arrow.
        EXPECT_EQ(arrow->getParent(), nullptr) << label;
        EXPECT_EQ(arrow->getShooter(), nullptr) << label;
        // The creep is killed and cleared before the next case, or it would stand in the way of
        // the next arrow. Then just the bow is left on the board.
        creep->setCurrentHealth(0);
        run(1);
        ASSERT_EQ(board().getUnits().size(), 1u) << label;
    }
    // Five of the eight cases hit, for 10 damage each. The total is credited to the bow, not to
    // the arrows.
    EXPECT_EQ(board().getDamageTotal(_bow), 50);
}

TEST_F(ProjectilesTest, AnArcPeaksTwoHundredAboveHalfwayAndLandsAtItsFlightTime)
{
    writeArrow("parabolic", false, true);
    Unit* creep = spawnCreep("walker", engine::Point(700, 600));
    // The arrow stays off the board, so the two calls below are the whole of its flight.
    IntrusivePtr<Bullet> arrow = launch(creep, false);
    ASSERT_NE(arrow, nullptr);
    const float flight = arrow->getParabolicDuration();
    EXPECT_GE(flight, 0.3f);
    EXPECT_LE(flight, 0.7f);

    // Half the flight covers half of the 200 units, giving x = 600, and the peak adds 200 to the
    // height of 600, giving y = 800.
    arrow->readyfire_update(flight / 2);
    EXPECT_NEAR(arrow->getPositionX(), 600, 1e-3);
    EXPECT_NEAR(arrow->getPositionY(), 800, 1e-3);
    EXPECT_TRUE(arrow->isState(MachineUnit::state_readyfire));

    // The second half uses up the flight time exactly. The same call puts the arrow on the target,
    // deals the damage and changes the state, with no further update needed.
    arrow->readyfire_update(flight / 2);
    EXPECT_EQ(arrow->getPosition(), engine::Point(700, 600));
    EXPECT_TRUE(arrow->isState(MachineUnit::state_death));
    EXPECT_FLOAT_EQ(creep->getCurrentHealth(), 90);
}

class AirStrikeTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        // The skills file gives the bomber its entry and the distance_to_road of 50. It is written
        // before the battle starts.
        write("ini/skills.xml",
              R"(<skills distance_to_road="50"><bomber><level cooldown="30"/></bomber></skills>)");
        writeCreep("walker", 100, 0);
        writeLevel(straightLevel(R"(healths="10")"));
        startBattle();
    }

    // An air strike whose bombs burst with that radius, falling 0.5, 0.7 and 0.9 seconds.
    void writeBomber(float blast) const
    {
        std::string actions;
        for (int i = 1; i <= 3; ++i)
        {
            const std::string n = std::to_string(i);
            // The duration is 0.3 + 0.2 * i, so i = 1, 2, 3 gives 0.5, 0.7 and 0.9. The ## names
            // are placeholders for the landing point of the bomb with that number.
            actions += "<action name=\"" + n + "_bomb_move\" value=\"MoveTo[" +
                       std::to_string(0.3 + 0.2 * i) + ",##airplane_bomb_posx" + n +
                       "##,##airplane_bomb_posy" + n + "##]\"/>";
        }
        // A sector angle of 180 to either side of the facing covers the full circle, so the radius
        // alone decides who is hit.
        writeUnit("bomber",
                  R"(unittype="airbomb" unitlayer="earth" allowtargets="earth" radius=")" +
                      std::to_string(blast) + R"(" damagebysector="yes" sectorangle="180")",
                  R"(<effects><positive damage="10"/></effects><actions>)" + actions +
                      R"(<action name="3_place" value="DelayTime[1.5]"/></actions>)");
    }
};

TEST_F(AirStrikeTest, ThreeBombsBurstNearThePointOneAfterAnotherAndThePlaneLeaves)
{
    writeBomber(300);
    // A refused request returns null and leaves no strike behind.
    EXPECT_EQ(board().createActiveSkillUnit("bomber", engine::Point(500, 300)), nullptr);
    EXPECT_TRUE(board().getAirStrikes().empty());
    Unit* creep = spawnCreep("walker", engine::Point(500, 500));
    Unit* far = spawnCreep("walker", engine::Point(900, 500));

    IntrusivePtr<Airbomb> strike =
        dynamic_cast<Airbomb*>(board().createActiveSkillUnit("bomber", engine::Point(500, 510), 0, 5));

    ASSERT_NE(strike, nullptr);
    ASSERT_EQ(board().getAirStrikes().size(), 1u);
    EXPECT_EQ(board().getUnits().size(), 2u) << "the strike is no unit of the board";
    for (const engine::Point& bomb : strike->getBombPoints())
    {
        EXPECT_LE(std::fabs(bomb.x - 500), Airbomb::kScatter);
        EXPECT_LE(std::fabs(bomb.y - 510), Airbomb::kScatter);
    }
    // Each bomb falls for the duration of its action, 0.5, 0.7 and 0.9 seconds.
    const float health[] = {100, 100, 90, 80, 70};
    // Checks come after 0.2, 0.4, 0.6, 0.8 and 1.0 seconds. The bombs at 0.5, 0.7 and 0.9 fall
    // between them, so the last three checks each show 10 less.
    for (float expected : health)
    {
        run(0.2f);
        EXPECT_FLOAT_EQ(creep->getCurrentHealth(), expected);
    }
    EXPECT_EQ(layer().calls().shakes, 3);
    EXPECT_FLOAT_EQ(far->getCurrentHealth(), 100) << "400 from the point, beyond every burst";
    // This brings the time to 1.6 seconds, past the 1.5 of the 3_place delay.
    run(0.6f);
    EXPECT_TRUE(board().getAirStrikes().empty());
    EXPECT_EQ(strike->getParent(), nullptr);
    EXPECT_EQ(board().getKills(strike).size(), 0u);
}

TEST_F(AirStrikeTest, TheBombsLandWhereTheirActionsWereToldAndHitOnlyThere)
{
    // Small bursts: each bomb hurts what stands at its own landing point.
    writeBomber(5);
    IntrusivePtr<Airbomb> strike =
        dynamic_cast<Airbomb*>(board().createActiveSkillUnit("bomber", engine::Point(500, 500)));
    ASSERT_NE(strike, nullptr);
    std::vector<Unit*> creeps;
    // The creeps are placed after the strike has drawn its points but before a bomb has fallen, so
    // each stands exactly where one will land.
    for (const engine::Point& bomb : strike->getBombPoints())
        creeps.push_back(spawnCreep("walker", bomb));
    const auto* fall = dynamic_cast<engine::FiniteTimeAction*>(strike->getAction("2_bomb_move"));
    ASSERT_NE(fall, nullptr);
    EXPECT_FLOAT_EQ(fall->getDuration(), 0.7f);

    run(1.6f);

    // A creep caught by two bursts would be down to 80, so 90 also shows that a burst of radius 5
    // does not reach the neighbouring points.
    for (Unit* creep : creeps)
        EXPECT_FLOAT_EQ(creep->getCurrentHealth(), 90);
}

}  // namespace
}  // namespace td::test
