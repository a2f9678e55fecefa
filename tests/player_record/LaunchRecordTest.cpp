// What the launch hands the player record: audio settings, the full-screen setting, the fuel clock.
#include <pugixml.hpp>

#include "app/AppDelegate.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "ml/Audio/AudioEngine.h"
#include "support/ScoreByTime.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/player_record/RecordTest.h"
#include "tests/support/AudioCallbacks.h"

namespace td::test
{
namespace
{

class LaunchRecordTest : public RecordTest
{
protected:
    // The audio engine and its callbacks are released while the fixture below them is still set
    // up; the base class goes last.
    void TearDown() override
    {
        Singlton<AudioEngine>::reset();
        clearAudioCallbacks();
        RecordTest::TearDown();
    }
    // The value of a key in the record file on disk.
    std::string saved(const char* key)
    {
        // The file is parsed anew on each call, so the result is what is on disk and not what
        // UserData holds in memory. A missing file, key or attribute gives an empty string,
        // because pugixml's empty nodes can be queried without a check.
        pugi::xml_document doc;
        doc.load_file(recordPath().c_str());
        return doc.child("root").child(key).attribute("value").value();
    }
};

TEST_F(LaunchRecordTest, AudioSettingsDefaultAndAreSavedInTheRecord)
{
    // Drops an engine left from earlier, so that the defaults below are checked on a new one.
    Singlton<AudioEngine>::reset();
    AppDelegate().wireAudioToRecord();
    AudioEngine& audio = AudioEngine::shared();
    EXPECT_TRUE(audio.isSoundEnabled());
    EXPECT_TRUE(audio.isMusicEnabled());
    EXPECT_FLOAT_EQ(audio.getSoundVolume(), 1.f);
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.3f);
    // Taken before the changes, so the check below does not depend on how many saves the setup
    // made.
    const size_t saves = UserData::shared().getSaveCount();
    audio.soundEnabled(false);
    audio.musicEnabled(false);
    audio.setSoundVolume(0.25f);
    audio.setMusicVolume(0.5f);
    // The four changes of one frame are saved once, at its end.
    step();
    EXPECT_EQ(UserData::shared().getSaveCount(), saves + 1);
    EXPECT_EQ(saved("sound_enabled"), "no");
    EXPECT_EQ(saved("music_enabled"), "no");
    EXPECT_EQ(saved("sound_volume"), "0.25");
    // Volumes are stored with two decimals, so 0.5 becomes "0.50".
    EXPECT_EQ(saved("music_volume"), "0.50");
    restart();
    EXPECT_FALSE(audio.isSoundEnabled());
    EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.5f);
}

TEST_F(LaunchRecordTest, TheWindowTakesTheFullScreenSettingOfTheRecordWhenThereIsOne)
{
    g_isFullscreenMode = true;
    createWindow();
    EXPECT_TRUE(g_isFullscreenMode) << "no setting: the default stays";
    // Takes away the view from the first call, so the second createWindow() starts without one and
    // has to look at the setting again.
    engine::Director::getInstance()->setView(nullptr);
    UserData::shared().write("fullscreen", false);
    createWindow();
    EXPECT_FALSE(g_isFullscreenMode);
    // The flag is global and outlives the test, so it is put back even if the check above failed.
    g_isFullscreenMode = false;
}

// With one unit of fuel per 60 seconds, 150 seconds away give two whole units and 30 seconds over.
// Fuel rises from 2 to 4, below the maximum of 10, and the next unit is 60 - 30 = 30 seconds off.
TEST_F(LaunchRecordTest, BackgroundSavesTheFuelStampAndForegroundCountsTheTimeAway)
{
    writeResource("ini/fuel.xml", R"(<fuel><max value="10"/><delay value="60"/></fuel>)");
    AppDelegate app;
    app.createServiceSingletons();
    ScoreCounter::shared().setMoney(kMoneyFuel, 2, true);
    UserData::shared().write("bought", 1);
    // This leaves a save pending. No frame ends before the app goes to the background, so that
    // step has to write the record itself.
    UserData::shared().requestSave();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(saved("score_timer").empty());
    EXPECT_EQ(saved("bought"), "1") << "a waiting save goes with it";
    EXPECT_FALSE(UserData::shared().isSavePending());
    advanceClock(150);
    app.applicationWillEnterForeground();
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyFuel), 4);
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyFuelCountdown), 30);
}

}  // namespace
}  // namespace td::test
