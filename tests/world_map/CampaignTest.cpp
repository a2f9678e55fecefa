// The automatic player over the whole campaign, started from the map's development keys.
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/InputInjector.h"
#include "engine/scheduler/Scheduler.h"
#include "ml/DebugIDs.h"
#include "scenes/map/AutoPlayer.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/world_map/MapLaunch.h"

namespace td::test
{
namespace
{

class CampaignTest : public MapLaunch
{
protected:
    void SetUp() override
    {
        MapLaunch::SetUp();
        ASSERT_NE(enterMap(), nullptr);
    }
    void TearDown() override
    {
        // A test can end with the player still running, so it is stopped here while the game it
        // acts on is still up.
        if (AutoPlayer* player = AutoPlayer::getInstance())
            player->stop();
        MapLaunch::TearDown();
        // The test device and test mode set by one test would otherwise carry over into the next
        // one in the same process.
        Singlton<DebugIDs>::reset();
    }

    void key(engine::EventKeyboard::KeyCode code)
    {
        // The typed key is followed by one frame, so a test sees what the key started as soon as
        // this returns.
        engine::InputInjector::current().keyTyped(code);
        step();
    }
};

TEST_F(CampaignTest, TheDevelopmentKeysDoNothingOutsideTestMode)
{
    const int gold = ScoreCounter::shared().getMoney(kMoneyGold);
    key(engine::EventKeyboard::KeyCode::KEY_2);
    key(engine::EventKeyboard::KeyCode::KEY_F3);
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyGold), gold);
    EXPECT_EQ(AutoPlayer::getInstance(), nullptr);
}

TEST_F(CampaignTest, PresetThreePlaysTheWholeCampaignLevelAfterLevelToTheEndOfTheMap)
{
    // The keys need test mode: the device's own id goes on the list of test devices and the mode
    // is switched on before a key is typed.
    DebugIDs& debug = DebugIDs::shared();
    debug.setDeviceID("map-test-device");
    debug.addTestDevice("map-test-device");
    debug.setTestModeActive(true);
    ASSERT_TRUE(debug.isTestDevice());
    // The seed is for the next player created, so it has to be set before the key that creates
    // one.
    AutoPlayer::setNextSeed(3);
    key(engine::EventKeyboard::KeyCode::KEY_F3);
    AutoPlayer* player = AutoPlayer::getInstance();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getGameMode(), GameMode::normal);
    const int levels = map()->getLocationsCount();
    ASSERT_GE(levels, 3);
    // Each level at 99 times speed; the run ends past the last location.
    int highest = 0;
    // The level is noted while the player exists, because its instance is gone once the run ends.
    // The limit grows with the campaign: 3 levels may take 3 * 7200 = 21600 frames.
    const bool ended = stepUntil(
        [&]
        {
            if (AutoPlayer::getInstance())
                highest = std::max(highest, AutoPlayer::getInstance()->getLevelIndex());
            return AutoPlayer::getInstance() == nullptr;
        },
        kBattleFrames * levels);
    ASSERT_TRUE(ended) << "stopped at level " << highest + 1;
    EXPECT_EQ(UserData::shared().level_getCountPassed(), levels);
    for (int level = 0; level < levels; ++level)
        EXPECT_GE(UserData::shared().level_getScoresByIndex(level), 1) << level;
    // The run has to hand back normal speed, or the map would go on at the player's.
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getScheduler()->getTimeScale(), 1.f);
    step(kSettle);
    ASSERT_NE(map(), nullptr);
    for (int level = 0; level < levels; ++level)
        EXPECT_NE(map()->getFlag(level), nullptr) << level;
}

}  // namespace
}  // namespace td::test
