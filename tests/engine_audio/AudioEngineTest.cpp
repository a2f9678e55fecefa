/*
 * Checks the audio engine's ids, volumes, states, finish callbacks and file handling against a
 * backend that journals the calls it receives. The engine is reached through static functions, so
 * the fixture installs a new backend before each test and ends the engine after it. Time passes
 * only through step, so a sound of one second ends after four frames of 0.25 s. Many tests compare
 * the journal with exact lines and therefore call calls() first, to drop the lines made while
 * setting up.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "tests/engine_audio/SoundDir.h"
#include "tests/support/TestSupport.h"

using engine::AudioEngine;
using engine::AudioState;

namespace
{

// Each test gets fresh files and a recording backend it can read.
class AudioEngineTest : public td::test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        auto recording = std::make_unique<engine::RecordingAudioBackend>();
        // The raw pointer has to be taken before the move empties the unique_ptr. It is only for
        // reading the journal and setting lengths; the fixture no longer owns the backend.
        backend = recording.get();
        AudioEngine::setBackend(std::move(recording));
        effect = sounds.write("effect.wav");
        // The file holds plain text with no header to give a length, so the length is set here. It
        // is keyed by the full path, which is also what the backend is given on play.
        backend->setDuration(sounds.full(effect), 1.0);
    }
    void TearDown() override
    {
        // The engine ends its sounds while the base fixture is still set up.
        AudioEngine::end();
        EngineTest::TearDown();
    }
    // The calls the backend saw since the last look.
    std::vector<std::string> calls()
    {
        // A copy by value, so the lines outlast the clear that follows.
        auto lines = backend->journal();
        backend->clearJournal();
        return lines;
    }
    std::string id(int audioId) { return std::to_string(audioId); }

    td::test::SoundDir sounds;
    engine::RecordingAudioBackend* backend = nullptr;
    // The name relative to the sound folder, as passed to play2d.
    std::string effect;
};

TEST_F(AudioEngineTest, PlayGivesANewIdAndPassesPathLoopAndVolume)
{
    int first = AudioEngine::play2d(effect, false, 0.5f);
    int second = AudioEngine::play2d(effect, true);
    ASSERT_NE(first, AudioEngine::INVALID_AUDIO_ID);
    ASSERT_NE(second, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(first, second);
    // The second call leaves out the volume, which has to reach the backend as 1.
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "play " + id(first) + " " + sounds.full(effect) + " loop=0 volume=0.5",
                           "play " + id(second) + " " + sounds.full(effect) + " loop=1 volume=1",
                       }));
    EXPECT_EQ(AudioEngine::getState(first), AudioState::PLAYING);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(first), 0.5f);
    EXPECT_TRUE(AudioEngine::isLoop(second));
    EXPECT_EQ(AudioEngine::getPlayingCount(), 2u);
}

TEST_F(AudioEngineTest, VolumesAreKeptWithinZeroAndOne)
{
    struct Case
    {
        float given, kept;
        const char* passed;
    };
    // NaN is listed because it compares false with both limits, so a clamp made of plain
    // comparisons could let it through. It has to become 0.
    for (Case c :
         {Case{0.25f, 0.25f, "0.25"}, Case{-0.5f, 0.f, "0"}, Case{2.f, 1.f, "1"}, Case{NAN, 0.f, "0"}})
    {
        SCOPED_TRACE(c.given);
        int audio = AudioEngine::play2d(effect, true, c.given);
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(audio), c.kept);
        // Going to 0.75 first makes the next call a real change, so the checks cover the limits in
        // setVolume as well as those in play2d.
        AudioEngine::setVolume(audio, 0.75f);
        AudioEngine::setVolume(audio, c.given);
        EXPECT_FLOAT_EQ(AudioEngine::getVolume(audio), c.kept);
        EXPECT_EQ(backend->journal().back(), "volume " + id(audio) + " " + c.passed);
    }
}

TEST_F(AudioEngineTest, PauseAndResumeChangeTheStateOnce)
{
    int audio = AudioEngine::play2d(effect);
    calls();
    // Each call is made twice, and the repeat must not reach the backend: the journal ends up with
    // one pause and one resume.
    AudioEngine::pause(audio);
    AudioEngine::pause(audio);
    EXPECT_EQ(AudioEngine::getState(audio), AudioState::PAUSED);
    AudioEngine::resume(audio);
    AudioEngine::resume(audio);
    EXPECT_EQ(AudioEngine::getState(audio), AudioState::PLAYING);
    EXPECT_EQ(calls(), (std::vector<std::string>{"pause " + id(audio), "resume " + id(audio)}));
}

TEST_F(AudioEngineTest, PauseAllAndResumeAllTouchOnlyTheSoundsInTheOtherState)
{
    int a = AudioEngine::play2d(effect);
    int b = AudioEngine::play2d(effect);
    int c = AudioEngine::play2d(effect);
    // With b paused beforehand, pauseAll may only report a and c.
    AudioEngine::pause(b);
    calls();
    AudioEngine::pauseAll();
    EXPECT_EQ(calls(), (std::vector<std::string>{"pause " + id(a), "pause " + id(c)}));
    for (int audio : {a, b, c})
        EXPECT_EQ(AudioEngine::getState(audio), AudioState::PAUSED);
    // With c resumed alone, resumeAll is left with a and b.
    AudioEngine::resume(c);
    calls();
    AudioEngine::resumeAll();
    EXPECT_EQ(calls(), (std::vector<std::string>{"resume " + id(a), "resume " + id(b)}));
    for (int audio : {a, b, c})
        EXPECT_EQ(AudioEngine::getState(audio), AudioState::PLAYING);
}

TEST_F(AudioEngineTest, StopAllEndsEverySoundWithoutCallbacks)
{
    int calledBack = 0;
    int a = AudioEngine::play2d(effect);
    int b = AudioEngine::play2d(effect, true);
    // This sound both loops and is paused, and stopAll has to end it all the same.
    AudioEngine::pause(b);
    for (int audio : {a, b})
        AudioEngine::setFinishCallback(audio, [&](int, const std::string&) { ++calledBack; });
    calls();
    AudioEngine::stopAll();
    EXPECT_EQ(calls(), (std::vector<std::string>{"stop " + id(a), "stop " + id(b)}));
    EXPECT_EQ(AudioEngine::getState(a), AudioState::STOPPED);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::STOPPED);
    EXPECT_EQ(AudioEngine::getPlayingCount(), 0u);
    // Two seconds is twice the length of the sound, so a callback that was still pending would
    // have run by now.
    step(8, 0.25f);
    EXPECT_EQ(calledBack, 0);
}

TEST_F(AudioEngineTest, FinishCallbackRunsOnceWhenThePlayingTimeHasPassed)
{
    int audio = AudioEngine::play2d(effect);
    std::vector<std::pair<int, std::string>> finished;
    AudioEngine::setFinishCallback(
        audio, [&](int who, const std::string& file) { finished.emplace_back(who, file); });
    // Three frames make 0.75 s of the 1 s, and the fourth reaches the end exactly. Quarter seconds
    // add up without rounding error, so the frame of the end is certain.
    step(3, 0.25f);
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(AudioEngine::getState(audio), AudioState::PLAYING);
    step(1, 0.25f);
    ASSERT_EQ(finished.size(), 1u);
    // The callback gets the name as it was passed to play2d, not the full path.
    EXPECT_EQ(finished[0], std::make_pair(audio, effect));
    EXPECT_EQ(AudioEngine::getState(audio), AudioState::STOPPED);
    // Two more seconds show that the callback does not come again.
    step(8, 0.25f);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(AudioEngineTest, PausedTimeAndTheGameTimeScaleDoNotShortenASound)
{
    // If sounds followed scaled time, the three playing frames before the first check would count
    // as 1.5 s and the callback would come too early.
    engine::Director::getInstance()->getScheduler()->setTimeScale(2.f);
    int audio = AudioEngine::play2d(effect);
    int calledBack = 0;
    AudioEngine::setFinishCallback(audio, [&](int, const std::string&) { ++calledBack; });
    step(2, 0.25f);
    AudioEngine::pause(audio);
    // These 2.5 s must not count. With 0.5 s before the pause and 0.25 s after it, the sound
    // stands at 0.75 s and needs one more frame.
    step(10, 0.25f);
    AudioEngine::resume(audio);
    step(1, 0.25f);
    EXPECT_EQ(calledBack, 0);
    step(1, 0.25f);
    EXPECT_EQ(calledBack, 1);
}

TEST_F(AudioEngineTest, NoFinishCallbackAfterTheSoundWasEndedOnPurpose)
{
    struct Case
    {
        const char* name;
        // The functions share one signature so they fit in one table; each uses either the id, the
        // file or neither.
        void (*end)(int audio, const std::string& file);
    };
    const Case cases[] = {
        {"stop", [](int audio, const std::string&) { AudioEngine::stop(audio); }},
        {"stopAll", [](int, const std::string&) { AudioEngine::stopAll(); }},
        {"uncache", [](int, const std::string& file) { AudioEngine::uncache(file); }},
        {"end", [](int, const std::string&) { AudioEngine::end(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int calledBack = 0;
        int audio = AudioEngine::play2d(effect);
        AudioEngine::setFinishCallback(audio, [&](int, const std::string&) { ++calledBack; });
        // Stops at the halfway point, so the sound is still playing and its callback is still due
        // when it is ended.
        step(2, 0.25f);
        c.end(audio, effect);
        EXPECT_EQ(AudioEngine::getState(audio), AudioState::STOPPED);
        step(8, 0.25f);
        EXPECT_EQ(calledBack, 0);
    }
}

TEST_F(AudioEngineTest, ALoopingSoundEndsOnlyAfterItsLoopIsSwitchedOff)
{
    int audio = AudioEngine::play2d(effect, true);
    int calledBack = 0;
    AudioEngine::setFinishCallback(audio, [&](int, const std::string&) { ++calledBack; });
    // After 1.5 s the sound is halfway through its second pass. Switching the loop off must let
    // that pass play out, so the end comes at 2 s and not at once.
    step(6, 0.25f);
    EXPECT_EQ(AudioEngine::getState(audio), AudioState::PLAYING);
    AudioEngine::setLoop(audio, false);
    step(1, 0.25f);
    EXPECT_EQ(calledBack, 0);
    step(1, 0.25f);  // the end of the second pass
    EXPECT_EQ(calledBack, 1);
}

TEST_F(AudioEngineTest, ACallbackMayStopASoundThatEndsInTheSameFrame)
{
    std::string shorter = sounds.write("short.wav");
    // Both lengths, 0.5 s and 0.6 s, are passed within the single frame of 0.75 s below.
    backend->setDuration(sounds.full(shorter), 0.5);
    backend->setDuration(sounds.full(effect), 0.6);
    // The sound that ends later is started first, so the test passes only if callbacks run in the
    // order the sounds end and not in the order they were played.
    int later = AudioEngine::play2d(effect);
    int first = AudioEngine::play2d(shorter);
    std::vector<int> finished;
    AudioEngine::setFinishCallback(first,
                                   [&](int who, const std::string&)
                                   {
                                       finished.push_back(who);
                                       // The other sound's time is already up in this frame too,
                                       // yet stopping it here must still cancel its callback.
                                       AudioEngine::stop(later);
                                   });
    AudioEngine::setFinishCallback(later, [&](int who, const std::string&) { finished.push_back(who); });
    step(1, 0.75f);
    EXPECT_EQ(finished, std::vector<int>{first});
}

TEST_F(AudioEngineTest, ACallbackMayStartTheNextSound)
{
    int next = AudioEngine::INVALID_AUDIO_ID;
    int audio = AudioEngine::play2d(effect);
    // The callback adds a sound while the engine is still handling the one that ended. The new
    // sound must get its own id and still be playing when the frame is over.
    AudioEngine::setFinishCallback(audio,
                                   [&](int, const std::string&) { next = AudioEngine::play2d(effect); });
    step(4, 0.25f);
    ASSERT_NE(next, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(AudioEngine::getState(next), AudioState::PLAYING);
}

TEST_F(AudioEngineTest, TheLengthComesFromTheWavHeaderWhenNoneIsSet)
{
    // Neither file gets a length from setDuration. The first one's header gives 0.5 s, so it ends
    // after two frames; the second has no readable header, so it falls back to 1 s and ends after
    // four.
    std::string half = sounds.write("half.wav", td::test::makeWav(0.5));
    std::string noHeader = sounds.write("noheader.mp3", std::string(100, 'x'));
    int calledBack = 0;
    auto count = [&](int, const std::string&) { ++calledBack; };
    AudioEngine::setFinishCallback(AudioEngine::play2d(half), count);
    AudioEngine::setFinishCallback(AudioEngine::play2d(noHeader), count);  // the default second
    step(1, 0.25f);
    EXPECT_EQ(calledBack, 0);
    step(1, 0.25f);
    EXPECT_EQ(calledBack, 1);
    step(2, 0.25f);
    EXPECT_EQ(calledBack, 2);
}

TEST_F(AudioEngineTest, AFileThatCannotBePlayedGivesTheInvalidIdAndALogLine)
{
    std::string empty = sounds.write("empty.wav", std::string());
    for (std::string file : {std::string("missing.wav"), empty, std::string()})
    {
        SCOPED_TRACE(file);
        // A new capture for each file, so a line logged for an earlier one cannot satisfy the
        // check.
        td::test::LogCapture log;
        EXPECT_EQ(AudioEngine::play2d(file), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_TRUE(log.contains("[" + file + "]")) << (log.lines().empty() ? "" : log.lines()[0]);
        EXPECT_FALSE(AudioEngine::preload(file));
    }
    EXPECT_EQ(AudioEngine::getPlayingCount(), 0u);
    // Calls with the invalid id are harmless.
    AudioEngine::setVolume(AudioEngine::INVALID_AUDIO_ID, 0.5f);
    AudioEngine::pause(AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::stop(AudioEngine::INVALID_AUDIO_ID);
    // Queries with this id give fixed answers: stopped, and a volume of 0.
    EXPECT_EQ(AudioEngine::getState(AudioEngine::INVALID_AUDIO_ID), AudioState::STOPPED);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(AudioEngine::INVALID_AUDIO_ID), 0.f);
}

TEST_F(AudioEngineTest, PreloadAndUncacheReachTheBackend)
{
    int audio = AudioEngine::play2d(effect);
    calls();
    EXPECT_TRUE(AudioEngine::preload(effect));
    // The sound playing from this file has to be stopped before the backend is told to drop it,
    // which the order of the lines below checks.
    AudioEngine::uncache(effect);
    EXPECT_EQ(calls(), (std::vector<std::string>{"preload " + sounds.full(effect), "stop " + id(audio),
                                                 "uncache " + sounds.full(effect)}));
}

TEST_F(AudioEngineTest, IdsAreNotReusedAfterEnd)
{
    int before = AudioEngine::play2d(effect);
    AudioEngine::end();
    // Playing works again after end without further set-up. An id kept from before must not come
    // to mean the new sound, so the old one still reads as stopped.
    int after = AudioEngine::play2d(effect);
    EXPECT_NE(after, before);
    EXPECT_EQ(AudioEngine::getState(before), AudioState::STOPPED);
    EXPECT_EQ(AudioEngine::getState(after), AudioState::PLAYING);
}

TEST_F(AudioEngineTest, TheJournalKeepsTheNewestLines)
{
    // Play, pause and resume make three lines, so a limit of 2 drops the play line.
    backend->setJournalLimit(2);
    int audio = AudioEngine::play2d(effect);
    AudioEngine::pause(audio);
    AudioEngine::resume(audio);
    EXPECT_EQ(backend->journal(), (std::vector<std::string>{"pause " + id(audio), "resume " + id(audio)}));
}

}  // namespace
