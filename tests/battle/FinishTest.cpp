// The end of a battle: stars, the record and the rewards written once, the reports; and who is paid
// and credited for kills.
#include <algorithm>

#include "game/LevelResult.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

// Plays short levels to their end and checks what the finish leaves behind: stars, gold, the
// stored record, layer calls and logged events. The star rule is tested alone, without a board.
// The finish tests share one path: write the creep and level files, start the battle, place a
// tower if creeps are to die, run until the board is finished, then read the results. The tower
// comes after the start because it is placed on the running board. The last tests use an empty
// board and check what a single death brings.
TEST(StarsTest, EachThresholdOnItsOwnAndNoneAfterALoss)
{
    struct Case
    {
        std::array<int, 3> thresholds;
        int lives;
        int stars;
    };
    // The result is the number of the highest threshold reached, not a count of those reached:
    // with 3/1/2 and 2 lives the first is missed, yet the third is met and gives 3. With 0 lives
    // the result is 0 even where a threshold of 0 would be met.
    const Case cases[] = {
        {{5, 15, 20}, 17, 2}, {{5, 15, 20}, 20, 3}, {{5, 15, 20}, 5, 1}, {{5, 15, 20}, 4, 0},
        {{0, 0, 0}, 1, 3},    {{0, 0, 0}, 0, 0},    {{1, 1, 1}, 0, 0},   {{3, 1, 2}, 2, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelResult::stars(c.lives, c.thresholds), c.stars)
            << c.thresholds[0] << "/" << c.thresholds[1] << "/" << c.thresholds[2] << " with " << c.lives;
}

class FinishTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        write("ini/levels.xml",
              R"(<levels><level_1 star1="30" star2="45" star3="60" tickets="1"/></levels>)");
        writeCreep("walker", 10, 100, R"(lifecost="1")");
        writeTower("gun", 1, 150, 20);
    }

    // A level of `creeps` walkers one second apart, with the lives and star thresholds.
    void level(int healths, int creeps, const std::string& stars = R"(star1="1" star2="3" star3="5")")
    {
        writeLevel(straightLevel("healths=\"" + std::to_string(healths) + "\" " + stars,
                                 "<wave defaultname=\"walker\" count=\"" + std::to_string(creeps) +
                                     "\" defaultdelay=\"1\" defaultscore=\"5\" defaulthealthrate=\"1\" "
                                     "defaultroutesubtype=\"main\" defaultrouteindex=\"0\"/>"));
        startBattle();
        // Added after startBattle so that it listens to the board that is now being played.
        board().getFinishObserver().add(1, [this](bool starred) { _observed.push_back(starred); });
    }
    void guard() { spawnTower("gun", engine::Point(500, 560)); }
    // Steps a second at a time, for at most 60 seconds, so a level that never finishes fails
    // instead of hanging. A failed ASSERT returns from this helper only; the calling test still
    // goes on to its own checks.
    void playToTheEnd()
    {
        for (int second = 0; second < 60 && !board().isFinished(); ++second)
            run(1);
        ASSERT_TRUE(board().isFinished());
        // The extra time gives a repeated reward, report or notification the chance to appear,
        // which the checks for exactly one then catch.
        run(2);
    }
    // Counts the recorded platform calls that contain the text, so a part such as "win=no" is
    // enough to match a line.
    size_t reports(const std::string& text) const
    {
        const auto& calls = platform().calls();
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(),
                                                 [&](const std::string& line)
                                                 { return line.find(text) != std::string::npos; }));
    }
    static int gold() { return ScoreCounter::shared().getMoney(kMoneyGold); }

    // One entry for each notification, in order. Comparing the whole vector checks both the value
    // and that it was sent once.
    std::vector<bool> _observed;
};

TEST_F(FinishTest, AWinWritesTheLevelAndPaysItsStarsOnce)
{
    level(5, 3);
    guard();
    // The counter is shared, so the tests compare gold with what was there before the finish.
    const int before = gold();

    playToTheEnd();

    EXPECT_EQ(board().getFinishParams().stars, 3);
    EXPECT_EQ(board().getFinishParams().lives, 5);
    EXPECT_EQ(board().getFinishParams().kills, 3);
    EXPECT_EQ(board().getFinishParams().waves, 1);
    EXPECT_EQ(UserData::shared().level_getScoresByIndex(0), 3);
    // Three stars pay the star3 amount alone, 60, and not the sum 30 + 45 + 60 = 135.
    EXPECT_EQ(gold() - before, 60);
    EXPECT_EQ(layer().calls().levelFinished, 1);
    EXPECT_EQ(layer().calls().finishGame, 1);
    EXPECT_EQ(reports("logEvent LevelComplete"), 1u);
    EXPECT_EQ(reports("logEvent LevelFirstFinish"), 1u);
    EXPECT_EQ(_observed, std::vector<bool>{true});
}

TEST_F(FinishTest, ALossGivesNoStarsAndNoStarRewardsWhateverTheThresholds)
{
    // No tower is placed, so the only walker gets through and takes the only life. Thresholds of 0
    // would be met by 0 lives, which leaves the loss itself as the reason for no stars.
    level(1, 1, R"(star1="0" star2="0" star3="0")");
    const int before = gold();

    playToTheEnd();

    EXPECT_EQ(board().getFinishParams().lives, 0);
    EXPECT_EQ(board().getFinishParams().stars, 0);
    EXPECT_EQ(gold(), before);
    EXPECT_EQ(UserData::shared().level_getScoresByIndex(0), 0);
    // The default is false too, so this holds whether the key was never written or was stored as
    // false.
    EXPECT_EQ(UserData::shared().get("level_successfull0", false), false);
    EXPECT_EQ(reports("logEvent LevelFailed"), 1u);
    EXPECT_EQ(reports("win=no"), 1u);
    EXPECT_EQ(_observed, std::vector<bool>{false});
}

TEST_F(FinishTest, AWinWithOneLifeLeftIsAWin)
{
    // An armoured walker the gun cannot hurt, then one it kills.
    writeCreep("tank", 10, 100, R"(lifecost="1")", R"(armor="100")");
    const std::string creep = R"(delay="1" score="5" healthrate="1" routesubtype="main" routeindex="0")";
    // The creeps are listed one by one because the wave mixes two kinds. The tank takes one of the
    // 2 lives, and the 1 left meets star1="1" but not the thresholds of 2, hence one star.
    writeLevel(straightLevel(
        R"(healths="2" star1="1" star2="2" star3="2")",
        "<wave><creep name=\"tank\" " + creep + "/><creep name=\"walker\" " + creep + "/></wave>"));
    startBattle();
    guard();

    playToTheEnd();

    EXPECT_EQ(board().getFinishParams().lives, 1);
    EXPECT_EQ(board().getFinishParams().stars, 1);
    EXPECT_EQ(reports("logEvent LevelComplete"), 1u);
    EXPECT_EQ(reports("win=yes"), 1u);
    EXPECT_EQ(reports("logEvent LevelFailed"), 0u);
}

// Kills on an empty board with no waves, so money and score can come only from the unit that the
// test makes die.
class CreditTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        // The shell starts in readyfire and needs no target to fire. Its die event leads to death,
        // and after 0.1 s to sleep.
        writeUnit("shell", R"(velocity="400" radius="10" maxtargets="0" turnonattack="no")",
                  "<machine_unit start_state=\"readyfire\"><transitions><readyfire die=\"death\"/>"
                  "<death stop=\"sleep\"/></transitions><params><state_readyfire havetarget=\"no\"/>"
                  "<state_death duration=\"0.1\"/>"
                  "</params></machine_unit>");
        writeTower("cannon", 1, 200, 30, R"(bullet="ini/units/shell.xml")");
        writeCreep("walker", 100, 0);
        writeUnit("soldier", R"(unittype="desant" health="10")", creepMachine());
        startEmptyBoard();
    }
};

TEST_F(CreditTest, ABulletsKillCountsForTheTowerThatFiredIt)
{
    Unit* cannon = spawnTower("cannon", engine::Point(500, 600));
    Unit* creep = spawnCreep("walker", engine::Point(500, 500));
    creep->setCost(7);

    run(6);

    // Both the creep and the spent shells must have left the board, with the cannon as the only
    // unit remaining.
    ASSERT_EQ(board().getUnits().size(), 1u);
    EXPECT_EQ(board().getUnits().front().ptr(), cannon);
    EXPECT_EQ(board().getKills(cannon).size(), 1u);
    // Four hits of 30 are needed for a health of 100, and the total keeps the full 120, including
    // the part beyond the creep's health.
    EXPECT_FLOAT_EQ(board().getDamageTotal(cannon), 120);
    EXPECT_EQ(board().getFinishParams().kills, 1);
    EXPECT_EQ(money(), 7);
    // Health 100 killed by a level-1 tower: 100 / 2 x 3.
    EXPECT_EQ(board().getFinishParams().score, 150);
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyScore), 150);
}

TEST_F(CreditTest, OnlyCreepsPayWhenTheyDie)
{
    IntrusivePtr<Unit> made = Unit::create(&board(), "ini/units", "soldier.xml");
    // A cost that is not zero, so that a payment for this death would show up in the money.
    made->setCost(9);
    made->placeAt(engine::Point(500, 500));
    board().addUnit(made);
    made->setCurrentHealth(0);

    run(1);

    EXPECT_TRUE(board().getUnits().empty());
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(board().getFinishParams().score, 0);
    // The layer is still told of the death, although it brings neither money nor score.
    EXPECT_EQ(layer().calls().deathUnit, 1);
}

}  // namespace
}  // namespace td::test
