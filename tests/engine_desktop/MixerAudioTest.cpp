// Sounds through SDL_mixer (the dummy audio driver): decoding, ids, pause, stop, loops, and ends reported on
// the main thread. The mixer's own halt stands in for a sound reaching its end: it reports the channel the
// same way, from inside the mixer.
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/desktop/SdlMixerAudioBackend.h"
#include "engine/files/FileUtils.h"
#include "tests/support/ScratchResources.h"
#include "tests/support/TestSupport.h"

namespace td::test
{
namespace
{

// 0.1 s of a 440 Hz tone, MP3 at 8 kbit/s.
const uint8_t kToneMp3[] = {
    0xff, 0xe3, 0x18, 0xc4, 0x00, 0x0b, 0xd0, 0x03, 0x0a, 0x59, 0x41, 0x00, 0x02, 0x92, 0x34, 0x25, 0xff,
    0xfe, 0x00, 0x07, 0xc1, 0xf0, 0x7c, 0x1f, 0x02, 0x02, 0x00, 0x80, 0x20, 0x72, 0x5c, 0xfe, 0x5c, 0xb8,
    0x3f, 0x32, 0x20, 0x04, 0x1d, 0x93, 0xe2, 0x00, 0x42, 0x53, 0x94, 0x0f, 0xf0, 0x71, 0xd9, 0x40, 0x7f,
    0x58, 0x38, 0x73, 0x40, 0x3f, 0xc0, 0x8e, 0xe7, 0xfa, 0x15, 0x80, 0x00, 0x28, 0x10, 0x0a, 0x00, 0x00,
    0x00, 0x64, 0x5e, 0x26, 0xff, 0xe3, 0x18, 0xc4, 0x0b, 0x0f, 0x98, 0xfa, 0xd9, 0x19, 0x93, 0x28, 0x00,
    0x8c, 0x7f, 0xcc, 0x4b, 0xa6, 0x44, 0xd7, 0xf8, 0xcb, 0x13, 0x20, 0x1e, 0x80, 0xd5, 0x54, 0x00, 0x55,
    0x44, 0x84, 0xcc, 0x0d, 0xcb, 0x2b, 0x88, 0x87, 0x43, 0xa6, 0x31, 0xbf, 0xfc, 0x05, 0x00, 0x40, 0x11,
    0x20, 0xf0, 0x78, 0x44, 0x3b, 0xfe, 0x12, 0x06, 0x84, 0xa1, 0x20, 0x6b, 0xff, 0x12, 0x84, 0x81, 0xa2,
    0xaa, 0xe5, 0x7b, 0x7c, 0x94, 0xcb, 0x66, 0xa5, 0xff, 0xe3, 0x18, 0xc4, 0x07, 0x0e, 0x79, 0x0a, 0xc8,
    0x01, 0x99, 0x40, 0x00, 0x3f, 0xff, 0xf4, 0xf6, 0xf7, 0x1b, 0x96, 0xc7, 0x9f, 0x58, 0xaf, 0xff, 0xfc,
    0xfb, 0xfe, 0x70, 0xf4, 0xc1, 0x17, 0xd0, 0x80, 0x33, 0x20, 0x90, 0x70, 0x3a, 0xff, 0xf6, 0x0e, 0x0c,
    0x84, 0xa0, 0x12, 0x13, 0x83, 0xa2, 0xd6, 0x4f, 0xff, 0xc2, 0x54, 0x27, 0xa3, 0x59, 0x2c, 0x55, 0x9f,
    0xf3, 0xa5, 0x67, 0x57, 0x4c, 0x41, 0x4d, 0x45, 0x33, 0x2e, 0x31, 0x30, 0xff, 0xe3, 0x18, 0xc4, 0x08,
    0x00, 0x00, 0x03, 0x48, 0x01, 0xc0, 0x00, 0x00, 0x30, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55,
    0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55,
    0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55,
    0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55,
};

// Low byte first, as WAV requires on any host: 0x1234 is written as 34 12.
void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v & 0xff));
    out.push_back(uint8_t(v >> 8));
}

// The low half goes first, and put16() orders the bytes within each half.
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, uint16_t(v & 0xffff));
    put16(out, uint16_t(v >> 16));
}

// A mono 16-bit WAV of a tone lasting `seconds`.
std::vector<uint8_t> toneWav(double seconds)
{
    const uint32_t rate = 22050;
    // Half a second gives 11025 samples.
    auto samples = uint32_t(seconds * rate);
    std::vector<uint8_t> out;
    for (char c : std::string("RIFF"))
        out.push_back(uint8_t(c));
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk, 8 for
    // the data chunk's header, then 2 bytes a sample. For 0.5 s that is 36 + 22050 = 22086.
    put32(out, 36 + samples * 2);
    for (char c : std::string("WAVEfmt "))
        out.push_back(uint8_t(c));
    // The format chunk is 16 bytes: PCM, one channel, sample rate, bytes per second, bytes per
    // sample frame and bits per sample.
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    for (char c : std::string("data"))
        out.push_back(uint8_t(c));
    put32(out, samples * 2);
    // A step of 0.125 radians at 22050 Hz is a tone of about 439 Hz. Going through int16_t keeps
    // the two's complement bits of negative samples.
    for (uint32_t i = 0; i < samples; ++i)
        put16(out, uint16_t(int16_t(8000 * std::sin(i * 0.125))));
    return out;
}

// Each test gets an opened mixer and a scratch folder with two playable sounds and one broken
// file. Most tests drive the backend directly with full paths and ids of their own choosing, then
// call update() to collect the ids that have ended. The last test hands the mixer to AudioEngine
// instead.
class MixerAudioTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // No sound card needed; a driver named in the environment is kept.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        _files.write("tone.wav", toneWav(0.5));
        _files.write("tone.mp3", std::vector<uint8_t>(std::begin(kToneMp3), std::end(kToneMp3)));
        _files.write("noise.mp3", std::vector<uint8_t>(64, 0x5a));
        _files.makeOnlySearchPath();
        // Opened only after the driver variable is set, because SDL reads it when audio starts.
        mixer = std::make_unique<engine::SdlMixerAudioBackend>();
        ASSERT_TRUE(mixer->open());
    }

    void TearDown() override
    {
        // Ends AudioEngine first, since it may own the backend; mixer is then null and its reset
        // does nothing. FileUtils is reset so that the scratch search path does not reach later
        // tests.
        engine::AudioEngine::end();
        mixer.reset();
        engine::FileUtils::resetInstance();
        EngineTest::TearDown();
    }

    std::string path(const std::string& name) const { return _files.path(name); }

    std::unique_ptr<engine::SdlMixerAudioBackend> mixer;

private:
    ScratchResources _files{"engine_desktop_audio"};
};

TEST_F(MixerAudioTest, DecodesWavAndMp3)
{
    EXPECT_TRUE(mixer->preload(path("tone.wav")));
    EXPECT_NEAR(mixer->lengthOf(path("tone.wav")), 0.5, 0.01);
    EXPECT_TRUE(mixer->play(1, path("tone.mp3"), false, 1.f));
    // The clip lasts about 0.1 s, but encoders pad MP3 data, so just a loose lower bound is
    // checked.
    EXPECT_GT(mixer->lengthOf(path("tone.mp3")), 0.05);
}

// Bad data and a missing file fail the same way, through play() as well as preload(): false is
// returned and the full path is logged.
TEST_F(MixerAudioTest, UndecodableFileIsLoggedAndNotPlayed)
{
    LogCapture log;
    EXPECT_FALSE(mixer->play(1, path("noise.mp3"), false, 1.f));
    EXPECT_FALSE(mixer->preload(path("missing.wav")));
    EXPECT_TRUE(log.contains("cannot decode [" + path("noise.mp3") + "]"));
    EXPECT_TRUE(log.contains("cannot decode [" + path("missing.wav") + "]"));
}

TEST_F(MixerAudioTest, EndedSoundsAreReportedOnceInUpdate)
{
    ASSERT_TRUE(mixer->play(7, path("tone.wav"), false, 1.f));
    ASSERT_TRUE(mixer->play(8, path("tone.wav"), false, 0.5f));
    // Channel -1 means all channels. Both ends are recorded now but handed out by the next
    // update(), and the one after that must be empty.
    Mix_HaltChannel(-1);
    EXPECT_EQ(mixer->update(0.f), (std::vector<int>{7, 8}));
    EXPECT_TRUE(mixer->update(0.f).empty());
}

TEST_F(MixerAudioTest, StoppedSoundIsNeverReportedNorMistakenForANewerOne)
{
    ASSERT_TRUE(mixer->play(1, path("tone.wav"), false, 1.f));
    mixer->stop(1);
    // The stopped sound's channel is still reporting its end: the next sound must not inherit it.
    ASSERT_TRUE(mixer->play(2, path("tone.wav"), false, 1.f));
    // The new sound may get the channel that sound 1 just left. Matching ends by channel number
    // alone would report 2 here while it is still playing.
    EXPECT_TRUE(mixer->update(0.f).empty());
    Mix_HaltChannel(-1);
    EXPECT_EQ(mixer->update(0.f), (std::vector<int>{2}));
}

TEST_F(MixerAudioTest, PauseAndResume)
{
    // Looped, so that the sound cannot run out while the test looks at it.
    ASSERT_TRUE(mixer->play(1, path("tone.wav"), true, 1.f));
    mixer->pause(1);
    EXPECT_EQ(Mix_Paused(-1), 1);
    mixer->resume(1);
    EXPECT_EQ(Mix_Paused(-1), 0);
    // With -1 these SDL_mixer calls return counts, so this means one channel is in use.
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(MixerAudioTest, LoopSwitchedOnAfterTheStartGoesRoundAgain)
{
    ASSERT_TRUE(mixer->play(1, path("tone.wav"), false, 1.f));
    mixer->setLoop(1, true);
    // The sound was started without a loop, so the mixer itself ends it; update() must start it
    // again instead of reporting its id.
    Mix_HaltChannel(-1);
    EXPECT_TRUE(mixer->update(0.f).empty());
    EXPECT_EQ(Mix_Playing(-1), 1);
}

TEST_F(MixerAudioTest, MoreSoundsThanChannelsGetMoreChannels)
{
    size_t channels = mixer->getChannelCount();
    // Looping sounds keep their channels busy, so the five extra ones cannot reuse a finished
    // channel. With 8 channels, ids 1 to 13 would be played.
    for (int id = 1; id <= int(channels) + 5; ++id)
        ASSERT_TRUE(mixer->play(id, path("tone.wav"), true, 0.1f)) << id;
    EXPECT_GT(mixer->getChannelCount(), channels);
}

TEST_F(MixerAudioTest, AudioEngineFinishCallbackRunsFromItsUpdate)
{
    // The mixer pointer is null from here on, so the rest goes through AudioEngine.
    engine::AudioEngine::setBackend(std::move(mixer));
    // A bare name is enough here, as SetUp made the scratch folder the only search path.
    int id = engine::AudioEngine::play2d("tone.wav");
    ASSERT_NE(id, engine::AudioEngine::INVALID_AUDIO_ID);
    std::vector<int> finished;
    engine::AudioEngine::setFinishCallback(
        id, [&finished](int audioId, const std::string&) { finished.push_back(audioId); });
    Mix_HaltChannel(-1);
    // The halt alone must not run the callback; it has to wait for update() on the main thread.
    EXPECT_TRUE(finished.empty());
    engine::AudioEngine::update(0.f);
    EXPECT_EQ(finished, std::vector<int>{id});
    EXPECT_EQ(engine::AudioEngine::getState(id), engine::AudioState::STOPPED);
}

}  // namespace
}  // namespace td::test
