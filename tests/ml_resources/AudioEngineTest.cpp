/*
 * Checks the game's sound service, AudioEngine, against the player beneath it,
 * engine::AudioEngine, whose calls are kept in a journal. A test plays effects or music through
 * sounds(), then compares journal lines or reads volume and state back from the player. The
 * service is created by the first sounds() call and takes its settings from callbacks at that
 * moment, so a test that supplies settings has to install them earlier. Without callbacks it uses
 * its own defaults.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Resources.h"
#include "ml/loadxml/Macros.h"
#include "tests/ml_resources/ResourceTest.h"

namespace
{

// Settings kept the way the player record keeps them.
struct Settings
{
    bool sound = true;
    bool music = true;
    // The defaults match what the service uses when no callbacks are installed: full volume for
    // sound, 0.3 for music.
    float soundVolume = 1.f;
    float musicVolume = 0.3f;

    void install()
    {
        // The callbacks hold a pointer to this object, so it has to outlive every use the service
        // makes of them.
        AudioEngine::callback_isSoundEnabled([this] { return sound; });
        AudioEngine::callback_isMusicEnabled([this] { return music; });
        AudioEngine::callback_setSoundEnabled([this](bool on) { sound = on; });
        AudioEngine::callback_setMusicEnabled([this](bool on) { music = on; });
        AudioEngine::callback_getSoundVolume([this] { return soundVolume; });
        AudioEngine::callback_getMusicVolume([this] { return musicVolume; });
        AudioEngine::callback_setSoundVolume([this](float v) { soundVolume = v; });
        AudioEngine::callback_setMusicVolume([this](float v) { musicVolume = v; });
    }
};

class AudioTest : public td::test::ResourceTest
{
protected:
    void SetUp() override
    {
        ResourceTest::SetUp();
        // The returned paths are kept because journal lines name the file that was played, not the
        // name that was asked for.
        click = write(kSoundGameWaveIcon, "click");
        loop = write(kSoundTowerTeslaShoot, "hum");
        menuMusic = write("audio/music/mainmenu.mp3", "menu");
        write("audio/music/map.mp3", "map");
        xmlLoader::macros::set("sound_button", kSoundGameWaveIcon);
        xmlLoader::macros::set("music_mainmenu", "audio/music/mainmenu.mp3");
        xmlLoader::macros::set("music_map", "audio/music/map.mp3");
        // Gives a sound that does not loop a known end, which tests pass with step(90).
        audio().setDefaultDuration(1.0);
        audio().clearJournal();
    }
    // Reading empties the journal, so each comparison sees only what happened since the last one.
    // A bare calls() discards earlier lines.
    std::vector<std::string> calls()
    {
        auto lines = audio().journal();
        audio().clearJournal();
        return lines;
    }
    // Volume is passed as text because the journal writes 0.5, where std::to_string would give
    // 0.500000.
    static std::string play(int id, const std::string& path, bool looping, const std::string& volume)
    {
        return "play " + std::to_string(id) + " " + path + " loop=" + (looping ? "1" : "0") +
               " volume=" + volume;
    }
    static AudioEngine& sounds() { return AudioEngine::shared(); }

    std::string click, loop, menuMusic;
};

TEST_F(AudioTest, EffectsPlayExpandedNamesAtTheSoundVolume)
{
    sounds().setSoundVolume(0.5f);
    int id = sounds().playEffect2("##sound_button##");
    ASSERT_NE(id, -1);
    EXPECT_EQ(calls(), (std::vector<std::string>{play(id, click, false, "0.5")}));
    EXPECT_EQ(sounds().getPlayingEffects(), (std::list<int>{id}));
}

TEST_F(AudioTest, MissingSoundPlaysNothing)
{
    // Three ways to have no sound: an undefined macro, a constant whose file the fixture does not
    // write, and an empty name. Each gives -1 and leaves no trace in the journal.
    EXPECT_EQ(sounds().playEffect("##sound_missing##"), -1);
    EXPECT_EQ(sounds().playEffect(kSoundGameTowerBuyCancel), -1);
    EXPECT_EQ(sounds().playEffect(""), -1);
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(sounds().getPlayingEffects().empty());
}

TEST_F(AudioTest, SoundOffSilencesPlayingAndNewEffects)
{
    int looping = sounds().playEffect(kSoundTowerTeslaShoot, true);
    calls();
    sounds().soundEnabled(false);
    // Turning sound off stops nothing. The running effect gets volume 0, and a new one still plays
    // and gets an id, only at volume 0. That is why the loop can be heard again at 1 once sound is
    // back on.
    EXPECT_EQ(calls(), (std::vector<std::string>{"volume " + std::to_string(looping) + " 0"}));
    EXPECT_FALSE(sounds().isSoundEnabled());
    int next = sounds().playEffect2(kSoundGameWaveIcon);
    EXPECT_EQ(calls(), (std::vector<std::string>{play(next, click, false, "0")}));

    sounds().soundEnabled(true);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getVolume(looping), 1.f);
}

TEST_F(AudioTest, FinishedEffectsLeaveThePlayingList)
{
    int once = sounds().playEffect2(kSoundGameWaveIcon);
    int looping = sounds().playEffect(kSoundTowerTeslaShoot, true);
    // Runs past the one-second duration: the single effect leaves the list by itself, while the
    // loop stays until it is stopped.
    step(90);
    EXPECT_EQ(sounds().getPlayingEffects(), (std::list<int>{looping}));
    sounds().stopEffect(looping);
    EXPECT_TRUE(sounds().getPlayingEffects().empty());
    EXPECT_NE(once, looping);
}

TEST_F(AudioTest, SameMusicTwiceDoesNotRestart)
{
    sounds().playMusic(kMusicMainMenu, true);
    int id = sounds().getMusicId();
    sounds().playMusic(kMusicMainMenu, true);
    EXPECT_EQ(sounds().getMusicId(), id);
    // One play line for two requests: the second, with the same name, neither stops nor restarts
    // the music.
    EXPECT_EQ(calls(), (std::vector<std::string>{play(id, menuMusic, true, "0.3")}));

    sounds().playMusic(kMusicMap, true);
    int map = sounds().getMusicId();
    // A different name stops the current music before the new one starts, so the stop comes first
    // in the journal.
    EXPECT_EQ(calls()[0], "stop " + std::to_string(id));
    EXPECT_NE(map, id);
}

TEST_F(AudioTest, EndedMusicIsNotPlayedAgainUnderTheSameName)
{
    sounds().playMusic(kMusicMainMenu, false);
    step(90);
    EXPECT_EQ(sounds().getMusicId(), -1);
    calls();
    // When music ends by itself the id goes back to -1 but the name is still remembered, so the
    // same request counts as already played. After stopMusic() the name is cleared and the request
    // plays again.
    sounds().playMusic(kMusicMainMenu, false);
    EXPECT_TRUE(calls().empty());
}

// A stopped music is forgotten, so asking for it again plays it.
TEST_F(AudioTest, MusicPlaysAgainAfterStop)
{
    sounds().playMusic(kMusicMainMenu, true);
    sounds().stopMusic();
    EXPECT_EQ(sounds().getMusicId(), -1);
    EXPECT_EQ(sounds().getCurrentMusic(), "");
    sounds().playMusic(kMusicMainMenu, true);
    EXPECT_NE(sounds().getMusicId(), -1);
    EXPECT_EQ(engine::AudioEngine::getState(sounds().getMusicId()), engine::AudioState::PLAYING);
}

TEST_F(AudioTest, MusicOffMutesTheMusicOnly)
{
    int effect = sounds().playEffect(kSoundTowerTeslaShoot, true);
    sounds().playMusic(kMusicMainMenu);
    sounds().musicEnabled(false);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getVolume(sounds().getMusicId()), 0.f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getVolume(effect), 1.f);
    // While music is off a new volume is only stored: the player stays at 0 here and goes to 0.8
    // when music is turned on again.
    sounds().setMusicVolume(0.8f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getVolume(sounds().getMusicId()), 0.f);
    sounds().musicEnabled(true);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getVolume(sounds().getMusicId()), 0.8f);
}

TEST_F(AudioTest, PausingEffectsLeavesTheMusicAsItWas)
{
    int effect = sounds().playEffect(kSoundTowerTeslaShoot, true);
    sounds().playMusic(kMusicMainMenu);
    int music = sounds().getMusicId();
    sounds().pauseAllEffects();
    EXPECT_EQ(engine::AudioEngine::getState(effect), engine::AudioState::PAUSED);
    EXPECT_EQ(engine::AudioEngine::getState(music), engine::AudioState::PLAYING);
    sounds().resumeAllEffects();
    EXPECT_EQ(engine::AudioEngine::getState(effect), engine::AudioState::PLAYING);

    // The music is paused on its own before the effects are. Resuming the effects must then leave
    // it paused, so the service cannot simply pause and resume everything the player has.
    sounds().pauseBackgroundMusic();
    sounds().pauseAllEffects();
    sounds().resumeAllEffects();
    EXPECT_EQ(engine::AudioEngine::getState(effect), engine::AudioState::PLAYING);
    EXPECT_EQ(engine::AudioEngine::getState(music), engine::AudioState::PAUSED);
    sounds().resumeBackgroundMusic();
    EXPECT_EQ(engine::AudioEngine::getState(music), engine::AudioState::PLAYING);
}

TEST_F(AudioTest, StopAllEffectsKeepsTheMusic)
{
    // One looping and one single effect, so that both kinds are seen to stop while the music plays
    // on.
    int a = sounds().playEffect(kSoundTowerTeslaShoot, true);
    int b = sounds().playEffect2(kSoundGameWaveIcon);
    sounds().playMusic(kMusicMainMenu);
    sounds().stopAllEffects();
    EXPECT_TRUE(sounds().getPlayingEffects().empty());
    EXPECT_EQ(engine::AudioEngine::getState(a), engine::AudioState::STOPPED);
    EXPECT_EQ(engine::AudioEngine::getState(b), engine::AudioState::STOPPED);
    EXPECT_EQ(engine::AudioEngine::getState(sounds().getMusicId()), engine::AudioState::PLAYING);
}

TEST_F(AudioTest, WithoutCallbacksTheDefaultsHold)
{
    EXPECT_TRUE(sounds().isSoundEnabled());
    EXPECT_TRUE(sounds().isMusicEnabled());
    EXPECT_FLOAT_EQ(sounds().getSoundVolume(), 1.f);
    EXPECT_FLOAT_EQ(sounds().getMusicVolume(), 0.3f);
    // With no callback to store it, the service has to keep the new volume itself.
    sounds().setSoundVolume(0.25f);
    EXPECT_FLOAT_EQ(sounds().getSoundVolume(), 0.25f);
}

TEST_F(AudioTest, CreationTakesTheSettingsFromTheCallbacks)
{
    // Sound off, music on, sound volume 0.4, music volume 0.6. It is installed before the first
    // sounds() call, which creates the service and reads these values.
    Settings record{false, true, 0.4f, 0.6f};
    record.install();
    EXPECT_FALSE(sounds().isSoundEnabled());
    int id = sounds().playEffect2(kSoundGameWaveIcon);
    sounds().playMusic(kMusicMainMenu);
    // The effect starts at 0 because sound is off, not at the stored 0.4; the music starts at its
    // stored 0.6.
    EXPECT_EQ(calls(), (std::vector<std::string>{play(id, click, false, "0"),
                                                 play(sounds().getMusicId(), menuMusic, true, "0.6")}));
    sounds().soundEnabled(true);
    sounds().setMusicVolume(0.1f);
    // Changes made through the service are written back to the record by the set callbacks.
    EXPECT_TRUE(record.sound);
    EXPECT_FLOAT_EQ(record.musicVolume, 0.1f);
    // Turning sound on brings the effect that is already playing up to the stored volume.
    EXPECT_FLOAT_EQ(engine::AudioEngine::getVolume(id), 0.4f);
}

// Volumes come from the player record: a bad one is mended, not fatal.
TEST_F(AudioTest, VolumesOutsideTheRangeAreMendedAndLogged)
{
    struct Case
    {
        float stored;
        float soundVolume;
        float musicVolume;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values beyond the range move to the nearer end, so 1.5 becomes 1 and -0.2 becomes 0. NaN has
    // no nearer end and gives the default instead, which is why the two results differ in that
    // case: 1 for sound and 0.3 for music.
    const Case cases[] = {{1.5f, 1.f, 1.f}, {-0.2f, 0.f, 0.f}, {nan, 1.f, 0.3f}};
    for (const Case& c : cases)
    {
        // Volumes are read at creation, so each case needs a new service, made only after its
        // record is installed.
        Singlton<AudioEngine>::reset();
        Settings record{true, true, c.stored, c.stored};
        record.install();
        td::test::LogCapture log;
        // This call creates the service, which mends both volumes, writes them back to the record
        // and logs each one. The log capture must therefore already be in place.
        sounds();
        EXPECT_FLOAT_EQ(record.soundVolume, c.soundVolume) << c.stored;
        EXPECT_FLOAT_EQ(record.musicVolume, c.musicVolume) << c.stored;
        EXPECT_TRUE(log.contains("AudioEngine: sound volume")) << c.stored;
        EXPECT_TRUE(log.contains("AudioEngine: music volume")) << c.stored;
        // The mended value is also the one used for playing: a stored 1.5 plays at 1.
        int id = sounds().playEffect2(kSoundGameWaveIcon);
        EXPECT_FLOAT_EQ(engine::AudioEngine::getVolume(id), c.soundVolume) << c.stored;
    }
}

TEST_F(AudioTest, SoundsEndingAfterTheServiceIsGoneAreHarmless)
{
    sounds().playEffect2(kSoundGameWaveIcon);
    sounds().playMusic(kMusicMainMenu, false);
    // Both sounds are still playing when the service goes, and they end during the steps below.
    // Handling their end must not touch the destroyed service, and the player must be left with
    // nothing playing.
    Singlton<AudioEngine>::reset();
    step(90);
    EXPECT_EQ(engine::AudioEngine::getPlayingCount(), 0u);
}

}  // namespace
