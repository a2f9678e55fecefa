// Paratroopers holding creeps and letting them go, and the skill units' counts, cool-downs and
// lifetimes by skill level.
#include "game/unit/UnitDesant.h"
#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

// Lets paratroopers meet creeps on a straight road and checks when a creep is held, when it is let
// go and where the guard goes afterwards. The holding tests create a guard and a creep on the
// started board, run until they meet, then end one of the two and watch the other. The remaining
// tests check the values read for each skill level and how near to a road a skill has to be
// dropped. A test that starts the battle again has to create its units anew, because the stored
// pointers belong to the earlier battle.
class ParatroopersTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        // Only the soldier has levels here. The guard has none, so its tests choose the lifetime
        // through the argument of createActiveSkillUnit.
        write("ini/skills.xml", R"(<skills distance_to_road="50"><soldier>
            <level count="2" cooldown="30" lifetime="5"/>
            <level count="3" cooldown="25" lifetime="8"/>
            <level count="4" cooldown="20" lifetime="11"/>
          </soldier></skills>)");
        for (const char* name : {"guard", "soldier"})
            writeUnit(
                name,
                R"(unittype="desant" radius="150" health="50" velocity="100" handradius="30" maxtargets="1" turnonattack="no")",
                desantMachine());
        // Its reach: a paratrooper within 40 of it stops it.
        writeCreep("brute", 1000, 50, R"(radius="40")");
        writeLevel(straightLevel(R"(healths="10")"));
        startBattle();
    }

    // Lands, stands, walks, fights (never hurting: it has no damage), and is removed when its death ends.
    static std::string desantMachine()
    {
        // The enter state has no seetarget transition, so a unit takes up no fight during its
        // first 0.5 s. In readyfire the charge event leads back to readyfire, which keeps the unit
        // fighting without a pause for charging.
        std::string transitions =
            "<enter stop=\"stop\"/><stop move=\"move\"/><stop seetarget=\"readyfire\"/>"
            "<move stop=\"stop\"/><readyfire notarget=\"stop\"/><readyfire move=\"move\"/>"
            "<readyfire charge=\"readyfire\"/><death stop=\"sleep\"/>";
        // Each living state needs its own die transition; without it a unit in that state would
        // not react to its death.
        for (const char* state : {"enter", "stop", "move", "readyfire"})
            transitions += std::string("<") + state + " die=\"death\"/>";
        return "<machine_unit start_state=\"enter\"><transitions>" + transitions +
               "</transitions><params><state_enter duration=\"0.5\"/><state_death duration=\"0.5\"/>"
               "<state_readyfire charge_volume=\"1\"/></params></machine_unit>";
    }

    // A guard at (500, 520) for `lifetime` seconds and a creep walking the road towards it.
    void guardAndCreep(float lifetime)
    {
        _guard = dynamic_cast<UnitDesant*>(board().createActiveSkillUnit("guard", {500, 520}, lifetime, 1));
        ASSERT_NE(_guard, nullptr);
        _creep = board().createCreep("brute", {{100, 500}, {1000, 500}}, {100, 500});
        ASSERT_NE(_creep, nullptr);
    }

    // The creep stands held beside the guard.
    void expectHeld()
    {
        // A failed ASSERT leaves this helper only, and the test that called it continues.
        ASSERT_TRUE(_creep->isState(MachineUnit::state_stop));
        EXPECT_GT(_creep->getPositionX(), 300);
        EXPECT_LT(_creep->getPositionX(), 500);
        // 40 is the radius given to the brute in SetUp.
        EXPECT_LE(_guard->getPosition().distance(_creep->getPosition()), 40);
        ASSERT_EQ(_guard->getHeldTargets().size(), 1u);
        const float x = _creep->getPositionX();
        // These 2 seconds count towards the guard's lifetime, so callers have to allow for them.
        // The position is then compared exactly, since a held creep must not move at all.
        run(2);
        EXPECT_EQ(_creep->getPositionX(), x);
    }

    // Plain pointers that do not keep the units alive; guardAndCreep sets them again for each
    // battle.
    UnitDesant* _guard = nullptr;
    Unit* _creep = nullptr;
};

TEST_F(ParatroopersTest, AHeldCreepWalksOnWhenItsGuardDiesOrItsTimeIsUp)
{
    struct Case
    {
        const char* how;
        bool killed;
    };
    for (const Case& c : {Case{"killed", true}, Case{"expired", false}})
    {
        startBattle();
        // The killed guard gets 100 s, so its time cannot run out during the test. The other gets
        // 15 s: it is still there after 12 + 2 = 14 s, when the hold has been checked, and its
        // time ends within the next 2 s.
        guardAndCreep(c.killed ? 100 : 15);
        run(12);
        expectHeld();
        const float held = _creep->getPositionX();
        if (c.killed)
            _guard->setCurrentHealth(0);
        run(2);

        EXPECT_FALSE(board().isLiving(_guard)) << c.how;
        EXPECT_TRUE(_creep->isState(MachineUnit::state_move)) << c.how;
        EXPECT_GT(_creep->getPositionX(), held + 40) << c.how;
        // Time enough for the freed creep to walk to the end of the road, where it costs one of
        // the 10 lives.
        run(20);
        EXPECT_EQ(lives(), 9) << c.how << ": the creep reached the exit";
        EXPECT_TRUE(board().getUnits().empty()) << c.how;
    }
}

TEST_F(ParatroopersTest, AGuardWhoseCreepIsKilledWalksBackToItsBase)
{
    guardAndCreep(100);
    run(12);
    expectHeld();
    // Shows that the guard had left its base to meet the creep; otherwise the return checked below
    // would prove nothing.
    EXPECT_GT(_guard->getPosition().distance(_guard->getBasePosition()), UnitDesant::kBaseNearness);

    _creep->setCurrentHealth(0);
    run(3);

    EXPECT_TRUE(_guard->getHeldTargets().empty());
    EXPECT_LT(_guard->getPosition().distance(engine::Point(500, 520)), UnitDesant::kBaseNearness);
    EXPECT_FALSE(_guard->isState(MachineUnit::state_move));
}

TEST_F(ParatroopersTest, ACreepBeyondTheReachOfTheBaseIsLeftAlone)
{
    auto* guard = dynamic_cast<UnitDesant*>(board().createActiveSkillUnit("guard", {500, 520}, 100, 1));
    ASSERT_NE(guard, nullptr);
    // Moves the base only; the guard still stands at (500, 520). The creep at (420, 500) is about
    // 82 from the guard but about 480 from the new base.
    guard->setBasePosition({900, 520});
    Unit* creep = board().createCreep("brute", {{420, 500}, {1000, 500}}, {420, 500});

    run(0.2f);

    // Within 150 of where the guard stands, but not of its base.
    EXPECT_TRUE(guard->getHeldTargets().empty());
    EXPECT_TRUE(creep->isState(MachineUnit::state_move));
    run(1);
    // Of the 1.2 s run so far, 0.5 s went on the enter state. The 0.7 s left at a velocity of 100
    // allow about 70 of walking, well past the 20 asked for.
    EXPECT_GT(guard->getPositionX(), 520) << "it walks home";
}

TEST_F(ParatroopersTest, TheSkillLevelGivesTheCountTheCoolDownAndTheLifetime)
{
    struct Case
    {
        int level;
        unsigned count;
        float cooldown;
        float lifetime;
    };
    // Levels count from 0, so level 0 is the first row of the soldier's table.
    const Case cases[] = {{0, 2, 30, 5}, {1, 3, 25, 8}, {2, 4, 20, 11}};
    for (const Case& c : cases)
    {
        startBattle();
        EXPECT_FLOAT_EQ(board().getSkillParams().getCooldown("soldier", c.level, 0), c.cooldown);

        // The lifetime of 1 passed here gives way to the one in the table. One call makes the
        // whole group but returns a single pointer, so the count is read from the board.
        ASSERT_NE(board().createActiveSkillUnit("soldier", {500, 510}, 1, 1, c.level), nullptr);

        EXPECT_EQ(board().getUnits().size(), c.count) << "level " << c.level;
        // Looks 0.1 s before and 0.1 s after the end: at level 0, two units at 4.9 s and none at
        // 5.1 s.
        run(c.lifetime - 0.1f);
        EXPECT_EQ(board().getUnits().size(), c.count) << "level " << c.level;
        run(0.2f);
        EXPECT_TRUE(board().getUnits().empty()) << "level " << c.level;
    }
}

TEST_F(ParatroopersTest, ASkillDroppedOutsideABendOrPastTheEndOfTheRoadIsNearIt)
{
    // Replaces the straight level from SetUp, and takes effect with the startBattle in the loop.
    writeLevel(R"(<normal healths="10"/><routes><route name="0" type="earth"><main><point x="100" y="500"/>
        <point x="500" y="500"/><point x="500" y="900"/></main></route></routes><waves/>)");
    struct Case
    {
        engine::Point point;
        bool made;
    };
    // The limit is the distance_to_road of 50. Outside the corner at (500, 500), (530, 470) is
    // about 42 away and is accepted, while (540, 460) is about 57 away and is refused. Before the
    // start at (100, 500) the distances are 30 and 60.
    const Case cases[] = {
        // Outside the corner, 42 from it and beside neither segment.
        {{530, 470}, true},
        {{540, 460}, false},
        // Just before the first point of the road.
        {{70, 500}, true},
        {{40, 500}, false},
    };
    for (const Case& c : cases)
    {
        startBattle();
        EXPECT_EQ(board().createActiveSkillUnit("guard", c.point, 5, 1) != nullptr, c.made) << c.point.x;
    }
}

}  // namespace
}  // namespace td::test
