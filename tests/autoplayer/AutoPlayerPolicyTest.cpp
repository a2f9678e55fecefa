// The automatic player's battle rules on the shipped first level, played headless to its end.
#include <algorithm>
#include <set>

#include "game/AutoPlayerPolicy.h"
#include "game/EllipseRange.h"
#include "game/unit/Bullet.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/battle/BattleTest.h"

namespace td::test
{
namespace
{

// Levels count from zero.
const int kFirstLevel = 0;
// Long enough for every wave of the level.
const float kBattleLimit = 1800;

// Runs the policy on the shipped content instead of the small levels other battle tests write,
// with the saved upgrade level of three tower kinds set to 3.
class AutoPlayerPolicyTest : public BattleTest
{
protected:
    // A fixed seed makes a run repeatable. What is not set here keeps its default, and the tests
    // change single fields afterwards.
    static AutoPlayerPolicy::Options options(int64_t seed, bool immortal)
    {
        AutoPlayerPolicy::Options chosen;
        chosen.seed = seed;
        chosen.immortal = immortal;
        return chosen;
    }
    void SetUp() override
    {
        BattleTest::SetUp();
        useShippedContent();
        // BattleTest::SetUp has set the value to 1 for its own content; after the switch to the
        // shipped content it is reset again, so that nothing kept from before is used.
        resetIsometricValue();
        for (const char* tower : {"machinegun", "cannon", "tesla"})
            UserData::shared().tower_upgradeLevel(tower, 3);
    }

    // Steps the policy and the board together until the battle ends; `each` sees every step.
    template <class Each>
    void play(AutoPlayerPolicy& policy, Each each)
    {
        // An upper bound, so that a battle that never ends stops the loop and fails the caller's
        // isFinished() check instead of hanging.
        const int steps = static_cast<int>(kBattleLimit / GameBoard::kStep);
        for (int i = 0; i < steps && !board().isFinished(); ++i)
        {
            // The policy acts before the board moves on, which is why its first actions carry step
            // 0 in the record.
            policy.update(GameBoard::kStep);
            layer().update(GameBoard::kStep);
            each();
        }
    }

    std::set<std::string> towerKinds()
    {
        std::set<std::string> kinds;
        // The unit type alone does not tell a tower from its bullets, hence the cast that leaves
        // the bullets out.
        for (const IntrusivePtr<Unit>& unit : board().getUnits())
            if (unit->getType() == UnitType::tower && !dynamic_cast<const Bullet*>(unit.ptr()))
                kinds.insert(unit->getName());
        return kinds;
    }

    // The places open for building at the start.
    int activePlaces()
    {
        int count = 0;
        for (const auto& place : layer().getTowerPlaces())
            count += place->getActive() ? 1 : 0;
        return count;
    }

    // One entry per standing tower, in the order of the board's units. Empty until the first is
    // built, so callers have to check before taking a minimum.
    std::vector<unsigned> towerLevels()
    {
        std::vector<unsigned> levels;
        for (const IntrusivePtr<Unit>& unit : board().getUnits())
            if (unit->getType() == UnitType::tower && !dynamic_cast<const Bullet*>(unit.ptr()))
                levels.push_back(unit->getLevel());
        return levels;
    }
};

TEST_F(AutoPlayerPolicyTest, PlaysTheFirstLevelToItsEndRaisingEveryTowerOnceBeforeAnyTwice)
{
    startBattle(kFirstLevel);
    // Taken before the policy first acts, as are the places and the money it is later measured
    // against.
    const int places = activePlaces();
    const int startMoney = ScoreCounter::shared().getMoney(kMoneyGear);
    AutoPlayerPolicy policy(board(), options(3, true));
    policy.update(GameBoard::kStep);
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyLives), 99999);
    // The first update may already pay for a tower, so what was spent is added back before the
    // comparison. Starting with 500, the sum has to reach at least 750.
    EXPECT_GE(ScoreCounter::shared().getMoney(kMoneyGear) + static_cast<int>(board().getFinishParams().spent),
              startMoney + startMoney / 2);
    play(policy, [this] {
        const std::vector<unsigned> levels = towerLevels();
        // No tower here reaches its top level, so the rounds are never cut short.
        if (!levels.empty())
        {
            // Levels 1, 2, 2 are fine, 1 and 3 are not: a second upgrade came before another
            // tower's first. A failure leaves only the lambda, so the battle plays on.
            ASSERT_LE(*std::max_element(levels.begin(), levels.end()),
                      *std::min_element(levels.begin(), levels.end()) + 1);
        }
    });
    ASSERT_TRUE(board().isFinished());
    EXPECT_TRUE(layer().getFinishParams().has_value());
    EXPECT_EQ(policy.towersBuilt(), places);
    EXPECT_GT(policy.towersUpgraded(), 0);
    EXPECT_GE(towerKinds().size(), 2u);
}

TEST_F(AutoPlayerPolicyTest, WithFewerThanThreeKindsItStillBuildsOnEveryPlace)
{
    startBattle(kFirstLevel);
    const int places = activePlaces();
    AutoPlayerPolicy::Options machineguns = options(5, true);
    machineguns.onlyTower = "machinegun";
    AutoPlayerPolicy policy(board(), machineguns);
    play(policy, [] {});
    ASSERT_TRUE(board().isFinished());
    EXPECT_EQ(policy.towersBuilt(), places);
    EXPECT_EQ(towerKinds(), std::set<std::string>{"machinegun"});
}

TEST_F(AutoPlayerPolicyTest, StopsBuildingAfterItsTimeIsUp)
{
    startBattle(kFirstLevel);
    AutoPlayerPolicy::Options noTime = options(5, true);
    // Zero means no time at all, not "no limit": even the first step is too late for building. The
    // battle still has to run to its end.
    noTime.buildUntil = 0;
    AutoPlayerPolicy policy(board(), noTime);
    play(policy, [] {});
    EXPECT_TRUE(board().isFinished());
    EXPECT_EQ(policy.towersBuilt(), 0);
    EXPECT_EQ(policy.towersUpgraded(), 0);
}

TEST_F(AutoPlayerPolicyTest, RecordsWhatItDidWithTheStepsItDidItAt)
{
    startBattle(kFirstLevel);
    std::vector<BattleAction> record;
    // The record is filled through the pointer, so it has to outlive the policy. This run is not
    // immortal, which is why no change of lives may appear below.
    AutoPlayerPolicy policy(board(), options(3, false), &record);
    play(policy, [] {});
    // Guards the fixed indexes used next.
    ASSERT_GE(record.size(), 3u);
    // Before the first step: the extra money, then the first tower.
    EXPECT_EQ(record[0].kind, BattleAction::Kind::money);
    EXPECT_EQ(record[0].step, 0u);
    EXPECT_EQ(record[1].kind, BattleAction::Kind::build);
    EXPECT_EQ(record[1].step, 0u);
    const auto count = [&record](BattleAction::Kind kind)
    {
        return std::count_if(record.begin(), record.end(),
                             [kind](const BattleAction& action) { return action.kind == kind; });
    };
    // The record and the policy's own counters are kept apart, so each confirms the other.
    EXPECT_EQ(count(BattleAction::Kind::build), policy.towersBuilt());
    EXPECT_EQ(count(BattleAction::Kind::upgrade), policy.towersUpgraded());
    // Every wave but the first is announced by an icon, and called early.
    EXPECT_EQ(count(BattleAction::Kind::wave),
              static_cast<long>(board().getWaveGenerator().getWavesCount()) - 1);
    EXPECT_EQ(count(BattleAction::Kind::lives), 0);
    // Several actions may share a step: 0, 0, 5 counts as sorted, because only a later entry with
    // a smaller step breaks the order.
    EXPECT_TRUE(std::is_sorted(record.begin(), record.end(),
                               [](const BattleAction& a, const BattleAction& b) { return a.step < b.step; }));
}

}  // namespace
}  // namespace td::test
