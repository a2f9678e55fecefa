// The battle's head-up display: money counted to the new amount (never below 0), lives shown at once
// (never below 0), the wave counter through its format, which is never handed to printf, and the
// sideways eight of the endless modes.
#include <gtest/gtest.h>

#include "engine/label/Label.h"
#include "engine/director/Director.h"
#include "game/LevelParams.h"
#include "ml/NodeHelpers.h"
#include "scenes/gamegs/LevelStatisticLayer.h"
#include "scenes/gamegs/LoadLevelScene.h"
#include "scenes/gamegs/ScoreNode.h"
#include "scenes/gamegs/WaveIcon.h"
#include "support/ScoreCounter.h"
#include "tests/battle_scene/BattleLaunch.h"

namespace td::test
{
namespace
{

// Puts a table of formats through ScoreNode::formatWaves without any battle, then reads the texts
// of a live ScoreNode in battles started through BattleLaunch. The battle tests change the shared
// ScoreCounter, tap a wave icon or call updateWaves, and compare the strings on the labels.
// ScoreNodeTest launches level 0 in its SetUp; the survival test has a fixture of its own, because
// it reaches its battle through a LoadLevelScene.
struct FormatCase
{
    const char* format;
    unsigned index;
    unsigned count;
    const char* shown;
};

class WavesFormatTest : public testing::TestWithParam<FormatCase>
{
};

TEST_P(WavesFormatTest, TheFirstTwoPlaceholdersTakeTheNumbersAndEverythingElseStaysAsWritten)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(ScoreNode::formatWaves(c.format, c.index, c.count), c.shown);
}

// Only %d is a placeholder: %s and %n stay as written. A third %d finds no number left and stays,
// a single %d takes the index (7) and drops the count, and a lone percent at the end is kept.
INSTANTIATE_TEST_SUITE_P(Formats, WavesFormatTest,
                         testing::Values(FormatCase{"%d/%d", 3, 10, "3/10"},
                                         FormatCase{"Wave %d of %d", 1, 3, "Wave 1 of 3"},
                                         FormatCase{"%s %d/%d %n", 2, 5, "%s 2/5 %n"},
                                         FormatCase{"%d/%d/%d", 2, 5, "2/5/%d"},
                                         FormatCase{"%d", 7, 9, "7"},
                                         FormatCase{"100%", 1, 2, "100%"},
                                         FormatCase{"", 1, 2, ""}));

class ScoreNodeTest : public BattleLaunch
{
protected:
    // A failed ASSERT here keeps the test body from running, so the tests use node without
    // checking it.
    void SetUp() override
    {
        BattleLaunch::SetUp();
        ASSERT_TRUE(launchBattle(0));
        node = battle().getScoreNode();
        ASSERT_NE(node, nullptr);
    }
    ScoreNode* node = nullptr;
};

TEST_F(ScoreNodeTest, MoneyCountsToItsAmountAndNeitherMoneyNorLivesShowBelowZero)
{
    // The money text counts towards its amount over frames, so it is read after 20 steps; the
    // lives further down are read with no step between.
    ScoreCounter::shared().setMoney(kMoneyGear, 150, false);
    step(20);
    EXPECT_EQ(node->getMoneyText()->getString(), "150");
    ScoreCounter::shared().setMoney(kMoneyGear, -5, false);
    step(20);
    EXPECT_EQ(node->getMoneyText()->getString(), "0");
    ScoreCounter::shared().setMoney(kMoneyLives, -2, false);
    EXPECT_EQ(node->getLivesText()->getString(), "0");
    ScoreCounter::shared().setMoney(kMoneyLives, 17, false);
    EXPECT_EQ(node->getLivesText()->getString(), "17");
    // A change of lives leaves an action with this tag on the label. No frame has run since, so it
    // cannot have ended yet.
    EXPECT_NE(node->getLivesText()->getActionByTag(ScoreNode::kPulseActionTag), nullptr);
}

TEST_F(ScoreNodeTest, TheWaveCounterFollowsTheWavesAndShowsTheThirdOfTenAsThreeOfTen)
{
    // The count comes from the level's own parameters, so the test holds whatever number of waves
    // the level has.
    const std::string count = std::to_string(LevelParams::shared().getWaveCount(0, GameMode::normal));
    ASSERT_NE(count, "0");
    EXPECT_EQ(node->getWavesText()->getString(), "0/" + count);
    ASSERT_TRUE(stepUntil([this] {
        for (const IntrusivePtr<WaveIcon>& icon : interface().getWaveIcons())
            if (icon->isVisible())
            {
                // Returning right after the tap keeps a second visible icon from being tapped in
                // the same pass.
                tapAt(centreOf(icon->getIcon()));
                return true;
            }
        return false;
    }));
    ASSERT_TRUE(stepUntil([this, &count] { return node->getWavesText()->getString() == "1/" + count; }, 120));
    node->updateWaves(3, 10);
    EXPECT_EQ(node->getWavesText()->getString(), "3/10");
}

class ScoreNodeSurvivalTest : public BattleLaunch
{
};

TEST_F(ScoreNodeSurvivalTest, WithoutAnInfinityFormatOrImageTheEndlessCounterIsAnEightOnItsSide)
{
    ASSERT_TRUE(launch());
    ScoreCounter::shared().setMoney(kMoneyFuel, 10, true);
    IntrusivePtr<LoadLevelScene> loading = LoadLevelScene::create(0, GameMode::survival, false);
    ASSERT_NE(loading, nullptr);
    engine::Director::getInstance()->pushScene(loading.ptr());
    // The battle appears only some frames after the loading scene is pushed; battle() is used once
    // battleScene() is there.
    ASSERT_TRUE(stepUntil([this] { return battleScene() != nullptr; }));
    ScoreNode* node = battle().getScoreNode();
    ASSERT_NE(node, nullptr);
    // A count of 0 stands for no last wave. The index 4 is not shown: the text is an 8 turned by
    // 90 degrees.
    node->updateWaves(4, 0);
    EXPECT_EQ(node->getWavesText()->getString(), "8");
    EXPECT_FLOAT_EQ(node->getWavesText()->getRotation(), 90);
    EXPECT_TRUE(node->getScoreText()->isVisible());

    // The run ends in its own window, which pays the first star's gold for every wave held.
    ASSERT_TRUE(stepUntil([this] { return interface().getTouchMode() == GameInterface::touch_normal; }));
    board().finishGame();
    ASSERT_TRUE(stepUntil([this] { return battle().getResultLayer() != nullptr; }, 30));
    auto* result = dynamic_cast<LevelStatisticLayer*>(battle().getResultLayer());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getResult(), LevelStatisticLayer::Result::survival);
    const int waves = board().getFinishParams().waves;
    auto* gold = getNodeByPath<engine::Label>(result, "window/statistics/gold");
    ASSERT_NE(gold, nullptr);
    // With an award of 5 and 4 waves held, for example, the label reads +20.
    EXPECT_EQ(gold->getString(),
              "+" + std::to_string(LevelParams::shared().getAwardGold(0, 1, GameMode::survival) * waves));
}

}  // namespace
}  // namespace td::test
