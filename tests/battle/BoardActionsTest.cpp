// What the player does on the board and what it costs: building, upgrading, selling, digging, skill
// units; and lives lost at the exit.
#include "support/UserData.h"
#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

// Plays the player's actions on a live board and reads the result from its money, finish
// parameters, unit list and tower places. Each fixture writes its files first and starts the
// battle last, because loading the level reads them. A tower place leaves the layer's list when a
// tower is built on it and comes back as an active one when the tower is sold, so the size of that
// list shows whether an action went through. Refusals are checked as closely as successes: the
// null or false result must come with unchanged money.
class BoardActionsTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        // Damage is 5, 10 and 15 for levels 1 to 3. The catalogue below prices the same three
        // levels at 10, 20 and 30, so files and prices must stay equal in number.
        for (int level = 1; level <= 3; ++level)
            writeTower("gun", level, 100, 5.f * level);
        writeTowers(R"(digcost="40")", R"(<tower name="gun"><cost value="10,20,30"/><costlab value="0,5,5"/>
            <sell value="0.5"/><minlevel value="0"/></tower>)");
        writeLevel(straightLevel(R"(startscore="100" healths="10")"));
        startBattle();
    }

    BoardTowerPlace* place(int index)
    {
        // at() throws on an index outside the list, so a wrong index fails the test at once. The
        // list shrinks with each building, so an index holds only until the next one.
        return layer().getTowerPlaces().at(static_cast<size_t>(index)).ptr();
    }
    // Builds on the first place without paying.
    Unit* freeGun()
    {
        layer().selectTowerPlace(0);
        // With false nothing is paid, so a test that starts from this tower still has the full 100
        // and a spent sum of 0.
        return board().createTower("gun", false);
    }
};

TEST_F(BoardActionsTest, BuildingOnTheSelectedPlacePaysTheFirstLevelPrice)
{
    layer().selectTowerPlace(0);

    Unit* tower = board().createTower("gun", true);

    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(money(), 90);
    // Spending is booked apart from the balance: 100 - 10 leaves 90, and the 10 appears here.
    EXPECT_EQ(board().getFinishParams().spent, 10);
    EXPECT_EQ(tower->getPosition(), engine::Point(300, 600));
    EXPECT_FLOAT_EQ(tower->getCurrentHealth(), 100);
    EXPECT_EQ(board().getUnits().back().ptr(), tower);
    // The level starts with two places; the one built on is gone from the list.
    EXPECT_EQ(layer().getTowerPlaces().size(), 1u);
    // The point is 5 to the right of the tower's centre, so the lookup must accept a near point
    // and not just the exact position.
    EXPECT_EQ(board().getTowerInLocation(engine::Point(305, 600)), tower);
}

TEST_F(BoardActionsTest, BuildingIsRefusedWithoutSideEffects)
{
    struct Case
    {
        const char* what;
        int money;
        int place;
    };
    // Each row breaks one condition only. 9 is one short of the price of 10; the other two rows
    // have ample money, so the place alone must cause the refusal.
    const Case cases[] = {
        {"money below the price", 9, 0},
        {"a place not dug out", 100, 1},
        {"no place selected", 100, -1},
    };
    for (const Case& c : cases)
    {
        setMoney(c.money);
        layer().selectTowerPlace(c.place);
        EXPECT_EQ(board().createTower("gun", true), nullptr) << c.what;
        EXPECT_EQ(money(), c.money) << c.what;
        EXPECT_TRUE(board().getUnits().empty()) << c.what;
        // Both places must survive a refusal, which also lets the next row start from the same
        // board.
        EXPECT_EQ(layer().getTowerPlaces().size(), 2u) << c.what;
    }
}

TEST_F(BoardActionsTest, UpgradesAreRefusedAtTheLaboratoryCapTheTopAndShortMoney)
{
    // Sets the laboratory level of the gun to 2, the cap that each tower below receives through
    // setMaxLevelForLevel.
    UserData::shared().tower_upgradeLevel("gun", 2);
    struct Case
    {
        const char* what;
        unsigned level;
        bool ignoreLab;
        int money;
        bool upgraded;
    };
    // An upgrade costs the price of the level it leads to: 20 from level 1 and 30 from level 2, so
    // 19 is one short. The top level ignores the cap to show that it is refused for want of a next
    // level. The balance of -5 would look huge in an unsigned comparison, so that row holds the
    // check to signed numbers.
    const Case cases[] = {
        {"level 1 under a cap of 2", 1, false, 100, true},
        {"level 2 at a cap of 2", 2, false, 100, false},
        {"level 2 at a cap of 2, the cap ignored", 2, true, 100, true},
        {"the top level", 3, true, 100, false},
        {"money short of the price", 1, false, 19, false},
        {"money below zero", 1, false, -5, false},
    };
    for (const Case& c : cases)
    {
        setMoney(100);
        Unit* tower = spawnTower("gun", engine::Point(500, 800), c.level);
        tower->setLevel(c.level);
        tower->setMaxLevelForLevel(static_cast<unsigned>(UserData::shared().tower_upgradeLevel("gun")));
        // Set after the tower is in place, so that the difference measured below comes from the
        // upgrade alone.
        setMoney(c.money);

        Unit* upgraded = board().upgradeTower(tower, c.ignoreLab, true);

        EXPECT_EQ(upgraded != nullptr, c.upgraded) << c.what;
        EXPECT_EQ(money(), c.upgraded ? c.money - static_cast<int>(10 * (c.level + 1)) : c.money) << c.what;
        // A successful upgrade puts a new unit in the place of the old one, so the unit to remove
        // depends on the outcome. Removing it frees the point (500, 800) for the next row.
        if (upgraded)
            board().removeTower(upgraded, false);
        else
            board().removeTower(tower, false);
    }
}

TEST_F(BoardActionsTest, AnUpgradeTakesThePlaceIdAndFiringCycleAtTheEndOfTheList)
{
    UserData::shared().tower_upgradeLevel("gun", 3);
    Unit* first = spawnTower("gun", engine::Point(200, 800));
    // Stands between two other towers in the list, so that a replacement in the same slot could be
    // told from one at the end.
    Unit* tower = freeGun();
    Unit* later = spawnTower("gun", engine::Point(800, 800));
    tower->start(MachineUnit::state_charging);
    tower->setStateTimer(0.4f);
    tower->setShotsLeft(0);
    // Copied before the upgrade, since the old unit leaves the board with it and must not be read
    // afterwards.
    const int id = tower->getId();

    Unit* upgraded = board().upgradeTower(tower, false, true);

    ASSERT_NE(upgraded, nullptr);
    EXPECT_EQ(upgraded->getLevel(), 2u);
    EXPECT_EQ(upgraded->getId(), id);
    EXPECT_EQ(upgraded->getPosition(), engine::Point(300, 600));
    // State, timer and spent volley carry over, so an upgrade in the middle of charging gives no
    // early shot.
    EXPECT_TRUE(upgraded->isState(MachineUnit::state_charging));
    EXPECT_FLOAT_EQ(upgraded->getStateTimer(), 0.4f);
    EXPECT_EQ(upgraded->getShotsLeft(), 0);
    EXPECT_EQ(money(), 80);
    EXPECT_EQ(board().getFinishParams().spent, 20);
    const std::vector<Unit*> order = {first, later, upgraded};
    // Stops the test before the loop if the count is wrong, as the loop indexes the list without a
    // check.
    ASSERT_EQ(board().getUnits().size(), 3u);
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(board().getUnits()[i].ptr(), order[i]);
}

TEST_F(BoardActionsTest, SellingRefundsTheCurrentLevelPriceTimesTheRate)
{
    Unit* tower = spawnTower("gun", engine::Point(450, 800), 3);
    tower->setLevel(3);

    board().removeTower(tower, true);

    // Level 3 costs 30 and the rate is 0.5, so 15 comes back. The prices of levels 1 and 2 don't
    // count; all three together would have given 30.
    EXPECT_EQ(money(), 115);
    // A refund lowers the spent sum, which goes below zero here because the tower was never paid
    // for.
    EXPECT_EQ(board().getFinishParams().spent, -15);
    EXPECT_TRUE(board().getUnits().empty());
    // The tower stood outside the two places of the level, so its sale adds a third, at the end of
    // the list.
    ASSERT_EQ(layer().getTowerPlaces().size(), 3u);
    EXPECT_TRUE(layer().getTowerPlaces().back()->getActive());
    EXPECT_EQ(layer().getTowerPlaces().back()->getPlacePosition(), engine::Point(450, 800));
}

TEST_F(BoardActionsTest, DiggingCostsTheDigPriceAndNeverTakesTheMoneyBelowZero)
{
    setMoney(30);
    EXPECT_FALSE(board().activateTowerPlace(place(1)));
    EXPECT_EQ(money(), 30);
    EXPECT_FALSE(place(1)->getActive());

    // 50 - 40 leaves 10.
    setMoney(50);
    EXPECT_TRUE(board().activateTowerPlace(place(1)));
    EXPECT_EQ(money(), 10);
    EXPECT_TRUE(place(1)->getActive());

    LogCapture log;
    EXPECT_FALSE(board().activateTowerPlace(place(1)));
    EXPECT_EQ(money(), 10);
    // The 10 left would not pay for digging either, so only the message proves that the refusal
    // came from the place being dug out.
    EXPECT_TRUE(log.contains("dug out already"));
}

TEST_F(BoardActionsTest, ACreepAtTheExitCostsItsLivesAndIsNoKill)
{
    writeCreep("runner", 10, 200, R"(lifecost="2")");
    Unit* creep = board().createCreep("runner", {{900, 500}, {1000, 500}}, engine::Point(900, 500));
    ASSERT_NE(creep, nullptr);

    // The 100 units to the exit take half a second at speed 200; the rest is slack for the
    // entering state.
    run(1);

    EXPECT_EQ(lives(), 8);
    EXPECT_EQ(board().getFinishParams().kills, 0);
    EXPECT_TRUE(board().getUnits().empty());
    // Leaving through the exit removes the unit without the layer's death call.
    EXPECT_EQ(layer().calls().deathUnit, 0);
}

// The road runs along y = 500 and skill units may land up to 50 from it. The soldier starts in the
// move state and so skips entering, and its level drops 3 at once for 2 seconds.
class SkillUnitsTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        write("ini/skills.xml",
              R"(<skills distance_to_road="50"><soldier><level count="3" lifetime="2"/></soldier></skills>)");
        writeUnit("soldier", R"(unittype="desant" radius="80" health="10")", creepMachine("", "move"));
        writeLevel(straightLevel(R"(healths="10")"));
        startBattle();
    }
};

TEST_F(SkillUnitsTest, ParatroopersLandOnACircleNearTheRoadAndLeaveAfterTheirLifetime)
{
    // 200 from the road, so nothing lands.
    EXPECT_EQ(board().createActiveSkillUnit("soldier", engine::Point(500, 300), 0, 1), nullptr);
    EXPECT_TRUE(board().getUnits().empty());

    // 20 from the road. The call makes the whole group but returns only its last member.
    Unit* last = board().createActiveSkillUnit("soldier", engine::Point(500, 520), 0, 1);

    ASSERT_NE(last, nullptr);
    ASSERT_EQ(board().getUnits().size(), 3u);
    for (const IntrusivePtr<Unit>& soldier : board().getUnits())
        EXPECT_NEAR(soldier->getPosition().distance(engine::Point(500, 520)), 20, 1e-3);
    // 1.9 seconds is just inside the lifetime of 2, and the next 0.2 brings it to 2.1, just past
    // it.
    run(1.9f);
    EXPECT_EQ(board().getUnits().size(), 3u);
    run(0.2f);
    EXPECT_TRUE(board().getUnits().empty());
    // Paratroopers that leave cost no lives, unlike creeps at the exit.
    EXPECT_EQ(lives(), 10);
}

TEST_F(SkillUnitsTest, ABonusItemIsDroppedOnlyNearARoad)
{
    writeUnit("crate", R"(unittype="other" health="5")", creepMachine("", "stop"));

    EXPECT_EQ(board().createBonusItem(engine::Point(500, 300), "crate"), nullptr);
    Unit* crate = board().createBonusItem(engine::Point(500, 530), "crate");

    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->getPosition(), engine::Point(500, 530));
    // The unit and its mover each hold a position, so both must have the drop point.
    EXPECT_EQ(crate->getMover().getPosition(), engine::Point(500, 530));
    ASSERT_EQ(board().getUnits().size(), 1u);
    EXPECT_EQ(board().getUnits().front().ptr(), crate);
}

}  // namespace
}  // namespace td::test
