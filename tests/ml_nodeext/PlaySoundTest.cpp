/*
 * Checks when EventPlaySound starts and stops sounds, by reading the journal of a recording audio
 * backend instead of listening to output. Each test makes an event from parameters, executes it on
 * a script node, advances time in quarter-second frames and then counts the play and stop lines.
 * The sound id links a stop to the start it belongs to, which matters once several loops overlap.
 */
#include <gtest/gtest.h>

#include "engine/audio/RecordingAudioBackend.h"
#include "ml/Conversions.h"
#include "ml/Events.h"
#include "tests/ml_nodeext/NodeExtTest.h"

namespace
{

// Steps are a quarter second, exact in binary, so timer deadlines fall on frame ends.
constexpr float kQuarter = 0.25f;

class PlaySoundTest : public td::test::NodeExtTest
{
protected:
    void SetUp() override
    {
        NodeExtTest::SetUp();
        write("audio/hum.wav", "hum");
        // Far longer than any test here runs, so a sound does not reach its natural end during a
        // test.
        audio().setDefaultDuration(60.0);
        // Drops what the set-up has recorded, so the tests count only their own calls.
        audio().clearJournal();
        context = td::test::ScriptNode::create();
    }
    IntrusivePtr<EventPlaySound> sound(std::initializer_list<std::pair<const char*, const char*>> params)
    {
        IntrusivePtr<EventPlaySound> event = EventPlaySound::create();
        // Set before the caller's parameters, so a sound entry among them replaces this default.
        event->setParam("sound", "audio/hum.wav");
        for (const auto& [name, value] : params)
            event->setParam(name, value);
        return event;
    }
    // The journal lines that start with `verb`, without the rest of the line after the id.
    std::vector<std::string> calls(const std::string& verb)
    {
        std::vector<std::string> result;
        // The space after the verb keeps longer verbs that begin the same way from matching. A
        // line such as "stop 4 rest" is cut to "stop 4"; one with nothing after the id is kept
        // whole.
        for (const std::string& line : audio().journal())
            if (line.compare(0, verb.size() + 1, verb + " ") == 0)
                result.push_back(line.substr(0, line.find(' ', verb.size() + 1)));
        return result;
    }
    // 2.75 seconds become 11 frames. The cast drops a remainder, so pass multiples of the quarter.
    void seconds(float s) { step(static_cast<int>(s / kQuarter), kQuarter); }

    IntrusivePtr<td::test::ScriptNode> context;
};

TEST_F(PlaySoundTest, WithoutPredelayItPlaysAtOnce)
{
    IntrusivePtr<EventPlaySound> event = sound({});
    event->execute(context);
    EXPECT_EQ(calls("play").size(), 1u);
    EXPECT_NE(event->getSoundId(), -1);
}

TEST_F(PlaySoundTest, TwoExecutionsWithinThePredelayPlayOnce)
{
    IntrusivePtr<EventPlaySound> event = sound({{"predelay", "0.5"}});
    event->execute(context);
    seconds(0.25f);
    EXPECT_TRUE(calls("play").empty());
    // The second execution comes at 0.25 s, while the first is still waiting for 0.5 s. By 1.25 s
    // there must be one play in all, not one per execution.
    event->execute(context);
    seconds(1.f);
    EXPECT_EQ(calls("play").size(), 1u);
}

TEST_F(PlaySoundTest, ALoopStopsAfterItsDuration)
{
    IntrusivePtr<EventPlaySound> event = sound({{"looped", "yes"}, {"duration", "3"}});
    event->execute(context);
    int id = event->getSoundId();
    // Eleven frames end just short of the 3 seconds; the twelfth reaches them exactly and brings
    // the stop.
    seconds(2.75f);
    EXPECT_TRUE(calls("stop").empty());
    seconds(0.25f);
    EXPECT_EQ(calls("stop"), (std::vector<std::string>{"stop " + std::to_string(id)}));
}

// Each loop has its own stop: a second start within the first one's duration must not strand it.
TEST_F(PlaySoundTest, EveryLoopStopsAtItsOwnTime)
{
    IntrusivePtr<EventPlaySound> event = sound({{"looped", "yes"}, {"duration", "3"}});
    event->execute(context);
    // The id has to be saved now, because after the next execution getSoundId() answers with the
    // newer sound.
    int first = event->getSoundId();
    seconds(1.f);
    event->execute(context);
    int second = event->getSoundId();
    ASSERT_NE(first, second);

    // The loops start at 0 s and 1 s and last 3 s each. At 3 s only the first has stopped, and at
    // 4 s the second follows, each under its own id.
    seconds(2.f);
    EXPECT_EQ(calls("stop"), (std::vector<std::string>{"stop " + std::to_string(first)}));
    seconds(1.f);
    EXPECT_EQ(calls("stop"),
              (std::vector<std::string>{"stop " + std::to_string(first), "stop " + std::to_string(second)}));
}

TEST_F(PlaySoundTest, TheEventOutlivesItsListUntilItsLoopStopped)
{
    IntrusivePtr<EventPlaySound> event = sound({{"predelay", "0.5"}, {"looped", "yes"}, {"duration", "1"}});
    event->execute(context);
    // Gives up the test's only reference while the start is still pending. The event has to stay
    // alive through the play at 0.5 s and the stop at 1.5 s.
    event.reset();

    seconds(0.5f);
    EXPECT_EQ(calls("play").size(), 1u);
    seconds(1.f);
    EXPECT_EQ(calls("stop").size(), 1u);
}

TEST_F(PlaySoundTest, ALoopWithoutPositiveDurationIsLoggedAndNotPlayed)
{
    // Zero counts as not positive, so it is refused like a negative value. A loop with no end to
    // schedule would play on, so it is not started at all.
    for (const char* duration : {"0", "-1"})
    {
        SCOPED_TRACE(duration);
        td::test::LogCapture log;
        sound({{"looped", "yes"}, {"duration", duration}})->execute(context);
        EXPECT_TRUE(log.contains("looped sound [audio/hum.wav] has no positive duration"));
    }
    EXPECT_TRUE(calls("play").empty());
}

TEST_F(PlaySoundTest, AMissingFileSchedulesNoStop)
{
    // This file was never written, so the start fails and the id stays at -1. Two seconds go past
    // the duration of 1 to show that no stop was scheduled for it.
    IntrusivePtr<EventPlaySound> event =
        sound({{"sound", "audio/none.wav"}, {"looped", "yes"}, {"duration", "1"}});
    event->execute(context);
    seconds(2.f);
    EXPECT_EQ(event->getSoundId(), -1);
    EXPECT_TRUE(calls("stop").empty());
}

TEST_F(PlaySoundTest, PanoramOutsideTheRangeIsLoggedAndIgnored)
{
    td::test::LogCapture log;
    // The parameters are set in order: 0.5 is accepted, then 1.5 is refused and leaves the earlier
    // value in place. The capture starts first because the message comes while the parameter is
    // set.
    IntrusivePtr<EventPlaySound> event = sound({{"panoram", "0.5"}, {"panoram", "1.5"}});
    EXPECT_TRUE(log.contains("panoram [1.5] of sound [audio/hum.wav] is outside -1..1"));
    EXPECT_EQ(event->getParam("panoram"), toStr(0.5f));
}

TEST_F(PlaySoundTest, ParametersAreAnsweredInTheirTextForms)
{
    // Flags are answered as yes and numbers in the form toStr() gives them. The panoram was not
    // set and answers with its default of 0; the unset target answers with an empty string.
    IntrusivePtr<EventPlaySound> event = sound({{"looped", "yes"}, {"predelay", "0.25"}, {"duration", "2"}});
    EXPECT_EQ(event->getParam("sound"), "audio/hum.wav");
    EXPECT_EQ(event->getParam("looped"), "yes");
    EXPECT_EQ(event->getParam("predelay"), toStr(0.25f));
    EXPECT_EQ(event->getParam("duration"), toStr(2.f));
    EXPECT_EQ(event->getParam("panoram"), toStr(0.f));
    EXPECT_EQ(event->getParam("target"), "");
}

}  // namespace
