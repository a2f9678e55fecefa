// A battle on the shipped proving-ground level, played headless to its end: the towers built by calls,
// the level's waves and a few creeps made by calls; its outcome is checked against the rules by an
// account kept beside the board.
#include <map>
#include <set>

#include "game/EllipseRange.h"
#include "game/LevelResult.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

class ScriptedBattleTest : public BattleTest
{
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        useShippedContent();
        resetIsometricValue();
    }

    // Every creep that appeared, kept until the end with what it was worth.
    void watchCreeps()
    {
        for (const IntrusivePtr<Unit>& unit : board().getUnits())
            if (unit->getType() == UnitType::creep)
                _creeps.insert(unit);
    }

    std::set<IntrusivePtr<Unit>> _creeps;
};

TEST_F(ScriptedBattleTest, TheProvingGroundIsPlayedToItsEndByTheRules)
{
    startBattle(kProvingGround);
    const int startMoney = money();
    const int startLives = lives();
    ASSERT_EQ(startMoney, 420);
    ASSERT_EQ(startLives, 20);
    ASSERT_EQ(layer().getTowerPlaces().size(), 12u);
    const std::vector<std::pair<std::string, engine::Point>> build = {
        {"machinegun", {390, 240}}, {"cannon", {570, 260}},   {"tesla", {880, 340}},
        {"machinegun", {1000, 540}}, {"cannon", {700, 560}},
    };
    std::vector<Unit*> towers;
    for (const auto& [name, point] : build)
    {
        Unit* tower = board().createTower(name, point, true);
        ASSERT_NE(tower, nullptr) << name;
        towers.push_back(tower);
    }
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(board().createTower("machinegun", engine::Point(310, 80), true), nullptr);

    // Two creeps more than the waves bring, made as the wave generator makes them.
    board().createCreep("scout", RouteSubType::left, 0, 5, 1);
    board().createCreep("plane", RouteSubType::random, 2, 5, 1);
    for (int second = 0; second < 600 && !board().isFinished(); ++second)
        for (int frame = 0; frame < 60; ++frame)
        {
            layer().update(1.f / 60);
            watchCreeps();
            // Upgrades whenever the money allows, as a player with a laboratory would.
            for (Unit*& tower : towers)
                if (Unit* upgraded = board().upgradeTower(tower, true, true))
                    tower = upgraded;
        }
    ASSERT_TRUE(board().isFinished());
    run(4);

    int bounties = 0;
    int lifeCosts = 0;
    int killed = 0;
    for (const IntrusivePtr<Unit>& creep : _creeps)
    {
        if (creep->getCurrentHealth() <= 0)
        {
            bounties += static_cast<int>(creep->getCost());
            ++killed;
        }
        else
        {
            EXPECT_TRUE(creep->getMoveFinished()) << creep->getName();
            lifeCosts += creep->getLifeCost();
        }
    }
    const FinishLevelParams& end = board().getFinishParams();
    EXPECT_EQ(_creeps.size(), 6u + 6 + 5 + 5 + 5 + 8 + 2);
    EXPECT_EQ(end.waves, 6);
    EXPECT_EQ(money(), startMoney - end.spent + bounties);
    EXPECT_EQ(lives(), startLives - lifeCosts);
    EXPECT_EQ(end.lives, lives());
    EXPECT_EQ(layer().calls().deathUnit, killed);
    EXPECT_GT(killed, static_cast<int>(_creeps.size()) / 2);
    EXPECT_EQ(end.stars, LevelResult::stars(lives(), {1, 12, 18}));
    EXPECT_EQ(UserData::shared().level_getScoresByIndex(kProvingGround), end.lives > 0 ? end.stars : 0);
    EXPECT_EQ(layer().calls().levelFinished, 1);

    // Every tower fired, and went back to sleep once the field was empty; cannons never hit a plane. The
    // player's hero stands among them.
    ASSERT_EQ(board().getHeroes().size(), 1u);
    ASSERT_EQ(board().getUnits().size(), towers.size() + 1);
    for (Unit* tower : towers)
    {
        EXPECT_GT(board().getDamageTotal(tower), 0) << tower->getName();
        EXPECT_TRUE(tower->isState(MachineUnit::state_sleep)) << tower->getName();
        if (tower->getName() == "cannon")
        {
            for (const GameBoard::Kill& kill : board().getKills(tower))
                EXPECT_NE(kill.name, "plane");
        }
    }
}

}  // namespace
}  // namespace td::test
