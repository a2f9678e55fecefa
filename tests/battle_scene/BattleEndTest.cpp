// The end of a battle: the board finishes, the interface takes no more input, the result window comes
// and leads back to the level list; the interstitial advertisement is asked for once, and only where
// advertising is allowed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/director/Director.h"
#include "ml/Config.h"
#include "ml/LayerExt.h"
#include "ml/NodeHelpers.h"
#include "platform/DesktopPlatform.h"
#include "scenes/MainGS.h"
#include "scenes/gamegs/LoadLevelScene.h"
#include "scenes/gamegs/LevelStatisticLayer.h"
#include "scenes/gamegs/WaveIcon.h"
#include "scenes/title/LevelsLayer.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/battle_scene/BattleLaunch.h"

namespace td::test
{
namespace
{

// Launches the first level in the real battle scene, brings it to an end and checks what follows
// in the interface, the windows, the saved record and the platform calls. A battle ends either by
// being played through with taps on the wave icons or at once through finishGame(). The result
// window comes some steps later, so tests step until it exists before they look at it. The
// platform services are installed before the launch and keep a list of calls, from which the
// advertisement requests are counted.
class BattleEndTest : public BattleLaunch
{
protected:
    void SetUp() override
    {
        BattleLaunch::SetUp();
        auto services = std::make_unique<platform::DesktopPlatform>();
        // The pointer is taken before the move, which leaves services empty. Ownership passes to
        // PlatformServices, so platformCalls is usable only until TearDown() replaces the
        // installed services.
        platformCalls = services.get();
        platform::PlatformServices::install(std::move(services));
    }

    void TearDown() override
    {
        platform::PlatformServices::install(nullptr);
        BattleLaunch::TearDown();
    }

    int interstitials() const
    {
        const std::vector<std::string>& calls = platformCalls->calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), std::string("showInterstitial")));
    }

    LevelStatisticLayer* resultWindow() const
    {
        // Gives null while there is no result window, which is what the waiting loops test for.
        return dynamic_cast<LevelStatisticLayer*>(battle().getResultLayer());
    }

    // Taps every wave icon as soon as it shows, until the battle is over.
    void playToTheEnd()
    {
        ASSERT_TRUE(stepUntil([this] {
            for (const IntrusivePtr<WaveIcon>& icon : interface().getWaveIcons())
                if (icon->isVisible())
                {
                    tapAt(centreOf(icon->getIcon()));
                    // One tap for each check: the loop is left at once, so it does not walk on
                    // through a list that the tap may have changed.
                    break;
                }
            return board().isFinished();
        }, 60 * 60 * 10));
    }

    platform::DesktopPlatform* platformCalls = nullptr;
};

TEST_F(BattleEndTest, ALevelPlayedByTouchesToItsEndClosesWithTheResultAndLeadsBackToTheList)
{
    ASSERT_TRUE(launchBattle(0));
    playToTheEnd();
    // The creeps walked through: no towers were built.
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyLives), 0);
    EXPECT_FALSE(interface().getEnabled());
    // The request to stop touches is made at once, but the mode in force is checked after one more
    // step.
    EXPECT_EQ(interface().getRequestedTouchMode(), GameInterface::touch_disabled);
    step();
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_disabled);
    ASSERT_TRUE(stepUntil([this] { return resultWindow() != nullptr; }, 30));
    EXPECT_FALSE(resultWindow()->isVictory());
    EXPECT_EQ(topWindow(), resultWindow());
    // The record holds 1 for a lost battle and 2 for a won one; the default of -1 would show that
    // nothing was written.
    EXPECT_EQ(UserData::shared().get("lastgameresult", -1), 1);
    EXPECT_EQ(UserData::shared().level_getScoresByIndex(0), 0);

    step(kSettle);
    tapNode(resultWindow(), "window/menu/close");
    step();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), LoadLevelScene::getInstance());
    // The loading scene stays a moment, then the list that launched the level is back.
    ASSERT_TRUE(stepUntil([] { return LoadLevelScene::getInstance() == nullptr; }, 200));
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), &scene());
    EXPECT_EQ(scene().getName(), "MainGS");
    EXPECT_NE(topWindowAs<LevelsLayer>(), nullptr);
}

TEST_F(BattleEndTest, AWonBattleShowsItsStarsAndKeepsThemInTheRecord)
{
    ASSERT_TRUE(launchBattle(0));
    board().finishGame();
    ASSERT_TRUE(stepUntil([this] { return resultWindow() != nullptr; }, 30));
    EXPECT_TRUE(resultWindow()->isVictory());
    const int stars = board().getFinishParams().stars;
    EXPECT_EQ(stars, 3);
    for (const char* star : {"window/star1", "window/star2", "window/star3"})
        EXPECT_TRUE(getNodeByPath(resultWindow(), star)->isVisible()) << star;
    EXPECT_EQ(UserData::shared().get("lastgameresult", -1), 2);
    EXPECT_EQ(UserData::shared().get("gamewincounter", 0), 1);
    step(kSettle);
    // Dropping the shared object makes the next access build a new one, so the values below come
    // from storage and not from memory.
    Singlton<UserData>::reset();
    EXPECT_EQ(UserData::shared().level_getScoresByIndex(0), stars);
    EXPECT_EQ(UserData::shared().get("lastgameresult", -1), 2);
}

struct AdCase
{
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool useAds;
    int unshowad;
    int expected;
};

class InterstitialTest : public BattleEndTest, public testing::WithParamInterface<AdCase>
{
};

TEST_P(InterstitialTest, TheEndOfABattleAsksForOneInterstitialOnlyWhereAdvertisingIsAllowed)
{
    const AdCase& c = GetParam();
    ASSERT_TRUE(launchBattle(0));
    // Both settings are changed after the launch, so the end of the battle has to read them
    // afresh. Either one alone is enough to stop the advertisement.
    Config::shared()["useAds"] = c.useAds ? "yes" : "no";
    UserData::shared().write("unshowad", c.unshowad);
    platformCalls->clearCalls();
    board().finishGame();
    ASSERT_TRUE(stepUntil([this] { return resultWindow() != nullptr; }, 30));
    // Waits 300 more steps, so that a late or a second request would also be counted.
    step(60 * 5);
    EXPECT_EQ(interstitials(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ads, InterstitialTest,
    testing::Values(AdCase{"allowed", true, 0, 1}, AdCase{"boughtOff", true, 1, 0}, AdCase{"noAds", false, 0, 0}),
    [](const testing::TestParamInfo<AdCase>& info) { return std::string(info.param.name); });

TEST_F(BattleEndTest, AWindowClosingAfterTheEndGivesTheInterfaceNoInputBack)
{
    ASSERT_TRUE(launchBattle(0));
    board().finishGame();
    ASSERT_TRUE(stepUntil([this] { return resultWindow() != nullptr; }, 30));
    IntrusivePtr<LayerExt> over = LayerExt::create();
    battle().pushLayer(over.ptr(), true);
    step();
    over->removeFromParent();
    step();
    EXPECT_FALSE(interface().getEnabled());
    // Even with no window left the interface stays off, because the battle itself is over.
    resultWindow()->removeFromParent();
    step();
    EXPECT_FALSE(interface().getEnabled());
    EXPECT_EQ(interface().getTouchMode(), GameInterface::touch_disabled);
}

TEST_F(BattleEndTest, AWindowClosingOverAnotherWindowGivesTheInterfaceNoInputBack)
{
    ASSERT_TRUE(launchBattle(0));
    // This battle is still going on, so input may return, but only when the last window closes:
    // first the upper one goes, then the pause.
    battle().openPause(nullptr);
    step(20);
    ASSERT_NE(battle().getPauseLayer(), nullptr);
    IntrusivePtr<LayerExt> over = LayerExt::create();
    battle().pushLayer(over.ptr(), true);
    step();
    over->removeFromParent();
    step();
    EXPECT_FALSE(interface().getEnabled()) << "the pause window is still open";
    battle().getPauseLayer()->removeFromParent();
    step();
    EXPECT_TRUE(interface().getEnabled());
}

}  // namespace
}  // namespace td::test
