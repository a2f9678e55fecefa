// The six campaign levels played headless from the first wave to the end, with the towers built by
// calls before the first wave (and raised whenever the money allows, where the case says so); each end
// is checked against the rules by the account kept beside the board. The cases also hold the levels to
// their difficulty: a newcomer's few machine guns win the first level, the same towers lose its hard
// mode, and the later levels want more.
#include <cmath>

#include "game/LevelParams.h"
#include "game/LevelResult.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/levels/CampaignBattle.h"

namespace td::test
{
namespace
{

using CampaignTest = CampaignBattle;

struct Case
{
    const char* what;
    int level;
    GameMode mode;
    std::vector<Build> towers;
    bool upgrade;
    bool won;
};

class CampaignCaseTest : public CampaignBattle, public ::testing::WithParamInterface<Case>
{
};

TEST_P(CampaignCaseTest, IsPlayedToItsEndByTheRules)
{
    const Case& c = GetParam();
    start(c.level, c.mode, c.towers);
    ASSERT_FALSE(HasFatalFailure());
    const FinishLevelParams& end = board().getFinishParams();
    const int startMoney = money() + end.spent;
    const int startLives = lives();
    EXPECT_EQ(startMoney, board().getLevelFile().readParams().startScore);
    playToTheEnd(1800, c.upgrade);

    ASSERT_TRUE(board().isFinished());
    const Account creeps = account();
    EXPECT_EQ(lives() > 0, c.won) << lives() << " lives left";
    if (c.won)
    {
        EXPECT_EQ(creeps.creeps, creepsInWaves());
        EXPECT_EQ(end.waves, static_cast<int>(board().getWaveGenerator().getWavesCount()));
    }
    else
        EXPECT_LE(creeps.creeps, creepsInWaves());
    EXPECT_EQ(money(), startMoney - end.spent + creeps.bounties);
    EXPECT_EQ(lives(), startLives - creeps.lifeCosts);
    EXPECT_EQ(end.lives, lives());
    // A creep that burns or is shocked to death pays its bounty but is nobody's kill.
    EXPECT_LE(end.kills, creeps.killed);
    const int stars = c.won ? LevelResult::stars(lives(), board().getStarThresholds()) : 0;
    EXPECT_EQ(end.stars, stars);
    EXPECT_EQ(UserData::shared().level_getScoresByIndex(c.level), stars);
    EXPECT_EQ(layer().calls().levelFinished, 1);
}

const Case kCases[] = {
    {"GreenValleyFourMachineGunsWin", 0, GameMode::normal, campaignTowers(0), false, true},
    {"GreenValleyEmptyBoardLoses", 0, GameMode::normal, {}, false, false},
    {"GreenValleyHardTheSameFourLose", 0, GameMode::hard, campaignTowers(0), false, false},
    {"RedCanyonFiveTowersRaisedWin", 1, GameMode::normal, campaignTowers(1), true, true},
    {"RedCanyonTheSameFiveNeverRaisedLose", 1, GameMode::normal, campaignTowers(1), false, false},
    {"RedCanyonHardTheSameFiveRaisedLose", 1, GameMode::hard, campaignTowers(1), true, false},
    {"FrostPassSixTowersRaisedWin", 2, GameMode::normal, campaignTowers(2), true, true},
    {"FrostPassHardTheSameSixRaisedLose", 2, GameMode::hard, campaignTowers(2), true, false},
    {"AmberWoodsSixTowersRaisedWin", 3, GameMode::normal, campaignTowers(3), true, true},
    {"AmberWoodsTheSameSixNeverRaisedLose", 3, GameMode::normal, campaignTowers(3), false, false},
    {"AmberWoodsHardTheSameSixRaisedLose", 3, GameMode::hard, campaignTowers(3), true, false},
    {"MoonMarshEightTowersRaisedWin", 4, GameMode::normal, campaignTowers(4), true, true},
    {"MoonMarshHardTheSameEightRaisedLose", 4, GameMode::hard, campaignTowers(4), true, false},
    {"EmberRidgeEightTowersRaisedWin", 5, GameMode::normal, campaignTowers(5), true, true},
    {"EmberRidgeHardTheSameEightRaisedLose", 5, GameMode::hard, campaignTowers(5), true, false},
};
INSTANTIATE_TEST_SUITE_P(Levels, CampaignCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info)
                         { return std::string(info.param.what); });

TEST_F(CampaignTest, SurvivalWavesKeepGrowingPastTheLevelFile)
{
    // Eight machine guns at their top level outlast the file's six waves; the board is left after the
    // sixteenth has started.
    start(0, GameMode::survival, {});
    setMoney(10000);
    std::vector<engine::Point> active;
    for (const auto& place : layer().getTowerPlaces())
        if (place->getActive())
            active.push_back(place->getPlacePosition());
    for (const engine::Point& point : active)
        towers().push_back(board().createTower("machinegun", point, true));
    ASSERT_EQ(towers().size(), 8u);
    for (Unit*& tower : towers())
        while (Unit* upgraded = board().upgradeTower(tower, true, true))
            tower = upgraded;
    const size_t fileWaves = board().getWaveGenerator().getWaves().size();
    ASSERT_EQ(fileWaves, 6u);
    const WaveGenerator& waves = board().getWaveGenerator();
    for (int second = 0; second < 3600 && waves.getWaveIndex() < 16 && !board().isFinished(); ++second)
    {
        playToTheEnd(1);
        EXPECT_GE(waves.getWaves().size(), 2u);
    }
    ASSERT_EQ(waves.getWaveIndex(), 16u);
    ASSERT_FALSE(board().isFinished());

    const std::vector<size_t>& sizes = startedWaveSizes();
    ASSERT_EQ(sizes.size(), 16u);
    for (size_t wave = fileWaves; wave < sizes.size(); ++wave)
        EXPECT_GE(sizes[wave], sizes[wave - 1]) << "wave " << wave + 1;
    // At least ten percent more creeps a wave on average, and creeps a tenth stronger each wave.
    EXPECT_GT(static_cast<double>(sizes.back()), sizes[fileWaves - 1] * std::pow(1.1, 16 - 6 - 1));
    EXPECT_NEAR(waves.getUnitsRate(), std::pow(1.1f, 15.f), 1e-3);
}

TEST_F(CampaignTest, SurvivalEndsInDefeatAndPaysGoldForEveryFinishedWave)
{
    start(0, GameMode::survival, campaignTowers(0));
    LevelParams::shared();
    const int goldBefore = ScoreCounter::shared().getMoney(kMoneyGold);
    playToTheEnd(1800, true);

    ASSERT_TRUE(board().isFinished());
    EXPECT_LE(lives(), 0);
    const FinishLevelParams& end = board().getFinishParams();
    EXPECT_GT(end.waves, 6) << "the file's waves were outlasted";
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyGold) - goldBefore,
              LevelParams::shared().getAwardGold(0, 1, GameMode::survival) * end.waves);
    EXPECT_EQ(end.stars, 0);
}

}  // namespace
}  // namespace td::test
