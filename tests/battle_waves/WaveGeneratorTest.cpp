/*
 * Steps a WaveGenerator through small wave lists and checks what it reports to its board:
 * announcements, starts, creeps, finishes and the end of the list. The recording board stamps each
 * call with a frame number, which the fixture raises before each update, so order and timing are
 * checked by comparing strings. A board that shows a wave icon holds the generator until resume(),
 * just as pause() does. The later tests cover endless lists, where new waves are grown from the
 * last one with random numbers taken from the board.
 */
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/base/Random.h"
#include "game/WaveGenerator.h"
#include "game/WaveGeneratorDelegate.h"
#include "tests/support/TestSupport.h"

namespace td::test
{
namespace
{

// A board that writes down what the generator tells it, frame by frame.
class RecordingBoard : public WaveGeneratorDelegate
{
public:
    // The answer steers the generator: false lets the wave start in the next frame, true holds it
    // until resume() is called.
    bool onPredelayWave(const WaveInfo& wave, float delay) override
    {
        note("predelay " + std::to_string(wave.index) + " " + number(delay));
        return showIcon;
    }
    void onStartWave(const WaveInfo& wave) override
    {
        note("start " + std::to_string(wave.index));
        // A wave gets its entry when it starts, so the last entry may belong to a wave still
        // sending creeps. Tests that compare counts therefore wait for one wave more than they
        // use.
        creepsPerWave.push_back(0);
    }
    void onFinishWave() override { note("finish"); }
    void onFinishWaves() override { note("done"); }
    void createCreep(const std::string& name, RouteSubType subType, unsigned routeIndex, unsigned cost,
                     float rate) override
    {
        // The sub type is written as its integer, so random appears as -1. The rate arrives with
        // the units rate multiplied in: a healthrate of 2 at a units rate of 1.1 is noted as 2.20.
        note("creep " + name + " " + std::to_string(static_cast<int>(subType)) + " " +
             std::to_string(routeIndex) + " " + std::to_string(cost) + " " + number(rate));
        // back() on an empty vector is undefined, so a creep that comes before any wave is noted
        // but not counted.
        if (!creepsPerWave.empty())
            ++creepsPerWave.back();
    }

    static std::string number(float value)
    {
        // Two fixed decimals let floats be compared as text: 1.1 times 1.1 is noted as 1.21,
        // whatever its last bits are.
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", value);
        return text;
    }
    void note(const std::string& event) { events.push_back("f" + std::to_string(frame) + " " + event); }

    bool showIcon = false;
    int frame = 0;
    std::vector<std::string> events;
    std::vector<int> creepsPerWave;
};

class WaveGeneratorTest : public ::testing::Test
{
protected:
    void load(const char* xml, bool endless = false)
    {
        ASSERT_TRUE(_doc.load_string(xml));
        generator.load(_doc.first_child(), endless, "ini/maps/map9.xml");
    }
    // Quarter-second steps add up exactly.
    void run(int frames, float dt = 0.25f)
    {
        for (int i = 0; i < frames; ++i)
        {
            ++board.frame;
            generator.update(dt);
        }
    }
    std::vector<std::string> eventsFrom(size_t first) const
    {
        return std::vector<std::string>(board.events.begin() + first, board.events.end());
    }

    // Declared before the generator, which is built from it: members are constructed in this order
    // and destroyed in reverse.
    RecordingBoard board;
    WaveGenerator generator{board};

private:
    // Kept as a member because pugixml nodes are handles into their document and end with it.
    pugi::xml_document _doc;
};

// The waves give their creeps in different ways: two copies by count, a list whose empty creep
// element takes the wave's defaults, and a single copy. Only the second has a delayonewave of its
// own, 10; the third falls back to the list's 5. With rateinc 0.1 the units rate goes 1, 1.1,
// 1.21.
const char* const kThreeWaves = R"(<waves defaultdelayonewave="5" rate="1" rateinc="0.1">
    <wave defaultname="goblin" defaulthealthrate="1" defaultscore="3" defaultdelay="0.5" count="2"/>
    <wave delayonewave="10" defaultname="goblin" defaulthealthrate="1" defaultscore="4" defaultdelay="0.25"
          defaultroutesubtype="right">
      <creep name="orc" healthrate="2" score="5" delay="1" routesubtype="left" routeindex="1"/>
      <creep/>
    </wave>
    <wave defaultname="bat" defaulthealthrate="1" defaultscore="1" defaultdelay="0.5" count="1"/>
  </waves>)";

TEST_F(WaveGeneratorTest, ReportsEveryPhaseAtItsFrame)
{
    load(kThreeWaves);
    generator.start();
    // The board shows no wave icon (a headless run): each wave starts in the frame after its announcement.
    run(24);
    // Subtypes: -1 random, 1 left, 2 right. The units rate grows by 10 percent after each wave.
    const std::vector<std::string> expected = {
        "f1 predelay 0 0.00",  // the first wave is announced without a pause
        "f2 start 0",
        "f4 creep goblin -1 0 3 1.00",  // its own delay of 0.5 after the start
        "f6 creep goblin -1 0 3 1.00",
        "f7 finish",
        "f8 predelay 1 10.00",
        "f9 start 1",
        "f13 creep orc 1 1 5 2.20",
        "f14 creep goblin 2 0 4 1.10",  // the wave's defaults
        "f15 finish",
        "f16 predelay 2 5.00",  // defaultdelayonewave
        "f17 start 2",
        "f19 creep bat -1 0 1 1.21",
        "f20 finish",
        "f20 done",
    };
    // A creep's delay counts from the event before it. At four frames a second the orc's delay of
    // 1 puts it at f13 after the start at f9, and the goblin's 0.25 follows one frame later. A
    // finish takes the frame after the last creep, and the end of the list is told in the same
    // frame as the last finish.
    EXPECT_EQ(board.events, expected);
}

TEST_F(WaveGeneratorTest, AWaveIconHoldsTheGeneratorUntilTheWaveIsCalled)
{
    load(kThreeWaves);
    board.showIcon = true;
    generator.start();
    run(20);
    EXPECT_EQ(board.events, std::vector<std::string>{"f1 predelay 0 0.00"});
    EXPECT_FALSE(generator.isRunning());

    // The player taps the icon: the wave starts in the next frame.
    generator.resume();
    // Frames 21 to 26: the start, goblins at 23 and 25, then the finish.
    run(6);
    EXPECT_EQ(board.events.back(), "f26 finish");

    // The next wave is announced with 10 seconds; the player calls it after 2.
    run(9);
    // The announcement came at frame 27, and frames 28 to 35 are the 2 seconds of waiting, 8 steps
    // of 0.25.
    EXPECT_EQ(board.events.back(), "f27 predelay 1 10.00");
    generator.resume();
    run(1);
    EXPECT_EQ(board.events.back(), "f36 start 1");
}

TEST_F(WaveGeneratorTest, APausedGeneratorKeepsItsCreepTimer)
{
    load(kThreeWaves);
    generator.start();
    // Frame 2 starts the wave and frame 3 counts 0.25 of the first creep's delay of 0.5.
    run(3);
    generator.pause();
    size_t before = board.events.size();
    // Frames 4 to 43 must add nothing to the timer, so the creep still needs one step and comes at
    // frame 44.
    run(40);
    EXPECT_EQ(board.events.size(), before);
    generator.resume();
    run(1);
    EXPECT_EQ(board.events.back(), "f44 creep goblin -1 0 3 1.00") << "one quarter second was left";
}

TEST_F(WaveGeneratorTest, TheWaveCounterIsToldAtTheStartAndAtEveryWave)
{
    struct Case
    {
        bool endless;
        std::vector<std::string> told;
    };
    const Case cases[] = {
        {false, {"0/3", "1/3", "2/3", "3/3"}},
        // Endless: the appended waves count on beyond the loaded ones.
        {true, {"0/3", "1/3", "2/3", "3/3", "4/3", "5/3"}},
    };
    for (const Case& c : cases)
    {
        RecordingBoard recorder;
        WaveGenerator waves(recorder);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(kThreeWaves));
        waves.load(doc.first_child(), c.endless);
        std::vector<std::string> told;
        waves.getObserverWaveCounter().add(
            1, [&](unsigned index, unsigned count)
            { told.push_back(std::to_string(index) + "/" + std::to_string(count)); });
        waves.start();
        // The bound of 400 steps makes a counter that falls silent fail the comparison instead of
        // hanging the test.
        for (int i = 0; i < 400 && told.size() < c.told.size(); ++i)
            waves.update(0.25f);
        // Extra steps catch a message after 3/3. The endless case skips them, because its counter
        // would go on past 5/3.
        for (int i = 0; i < 20 && !c.endless; ++i)
            waves.update(0.25f);
        EXPECT_EQ(told, c.told) << c.endless;
        EXPECT_EQ(waves.getWaveIndex(), c.endless ? 5u : 3u);
        EXPECT_EQ(waves.isInfinityMode(), c.endless);
    }
}

TEST_F(WaveGeneratorTest, TheUnitsRateGrowsAfterEachWave)
{
    struct Case
    {
        const char* waves;
        std::vector<std::string> rates;
    };
    const char* three =
        R"(<wave defaultname="a" defaulthealthrate="1" defaultscore="1" defaultdelay="1" count="1"/>
        <wave defaultname="a" defaulthealthrate="1" defaultscore="1" defaultdelay="1" count="1"/>
        <wave defaultname="a" defaulthealthrate="2" defaultscore="1" defaultdelay="1" count="1"/>)";
    // The units rate is multiplied by 1 plus rateinc after each wave, and the third wave has a
    // health rate of 2. The second case gives 2, then 2 x 1.5 = 3, then 2 x 2.25 x 2 = 9. Without
    // the attributes the rate stays 1.
    const Case cases[] = {
        {R"(rate="1" rateinc="0.1")", {"1.00", "1.10", "2.42"}},
        {R"(rate="2" rateinc="0.5")", {"2.00", "3.00", "9.00"}},
        {"", {"1.00", "1.00", "2.00"}},
    };
    for (const Case& c : cases)
    {
        RecordingBoard recorder;
        WaveGenerator waves(recorder);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string((std::string("<waves ") + c.waves + ">" + three + "</waves>").c_str()));
        waves.load(doc.first_child(), false);
        waves.start();
        for (int i = 0; i < 40; ++i)
            waves.update(0.5f);
        std::vector<std::string> rates;
        for (const std::string& event : recorder.events)
            if (event.find(" creep ") != std::string::npos)
                rates.push_back(event.substr(event.rfind(' ') + 1));
        EXPECT_EQ(rates, c.rates) << c.waves;
    }
}

// Three waves of one creep kind, of a, b and c creeps; the creeps come one a frame.
std::string survival(int a, int b, int c)
{
    std::string waves = "<waves>";
    // The delay of 0.01 is far below the step of 0.25, so it has run out by the next frame.
    for (int count : {a, b, c})
        waves +=
            R"(<wave defaultname="runner" defaulthealthrate="1" defaultscore="1" defaultdelay="0.01" count=")" +
            std::to_string(count) + R"("/>)";
    return waves + "</waves>";
}

TEST_F(WaveGeneratorTest, SurvivalWavesGrowByTheProportionOfTheLastTwo)
{
    struct Case
    {
        int before;
        int last;
        // The mean growth of the appended waves lies between these.
        float low;
        float high;
    };
    // 20 then 30 creeps: about 1.5 times per wave; equal counts still about 10 percent.
    const Case cases[] = {{20, 30, 1.4f, 1.6f}, {20, 20, 1.05f, 1.25f}};
    for (const Case& c : cases)
    {
        // RecordingBoard does not override random(), so the growth is made repeatable by seeding
        // the engine's global generator.
        engine::Random48::global().seed48(5);
        RecordingBoard recorder;
        WaveGenerator waves(recorder);
        pugi::xml_document doc;
        // The ratio comes from the last two waves, so the single creep of the first has no part in
        // it.
        ASSERT_TRUE(doc.load_string(survival(1, c.before, c.last).c_str()));
        waves.load(doc.first_child(), true);
        waves.start();
        // The tenth entry appears when wave 9 starts, so waves 0 to 8 are complete after the loop.
        while (recorder.creepsPerWave.size() < 10)
            waves.update(0.25f);
        const std::vector<int>& counts = recorder.creepsPerWave;
        ASSERT_EQ(counts[1], c.before);
        ASSERT_EQ(counts[2], c.last);
        for (size_t i = 3; i + 1 < counts.size(); ++i)
            EXPECT_GE(counts[i], counts[i - 1]) << "wave " << i;
        // counts[2] is the last loaded wave and counts[8] the sixth appended one, so the sixth
        // root gives the mean growth per wave. Growth by 1.5 would take 30 creeps to about 342.
        // The cast prevents an integer division.
        const float mean = std::pow(static_cast<float>(counts[8]) / counts[2], 1.f / 6);
        EXPECT_GT(mean, c.low) << c.before << " " << c.last;
        EXPECT_LT(mean, c.high) << c.before << " " << c.last;
    }
}

// A board with a generator of its own, as every battle board has.
class SeededBoard : public RecordingBoard
{
public:
    explicit SeededBoard(int64_t seed) : own(seed) {}
    // Replaces the source of random numbers for this board alone, so its waves follow from its
    // seed.
    engine::Random48& random() override { return own; }
    engine::Random48 own;
};

// The waves of a survival board stepped with another board's generator drawing in between.
std::vector<int> survivalCounts(bool neighbourDraws)
{
    SeededBoard board(11);
    SeededBoard neighbour(11);
    WaveGenerator waves(board);
    pugi::xml_document doc;
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_TRUE(doc.load_string(survival(1, 20, 30).c_str()));
    waves.load(doc.first_child(), true);
    waves.start();
    while (board.creepsPerWave.size() < 8)
    {
        waves.update(0.25f);
        if (neighbourDraws)
            neighbour.random().next31();
        // Drawn in both runs. The caller seeds the global generator with 3 and then 4, so growth
        // that read from it would be likely to differ between them.
        engine::Random48::global().next31();
    }
    return board.creepsPerWave;
}

TEST_F(WaveGeneratorTest, EndlessWavesGrowFromTheirBoardsOwnGenerator)
{
    // Two duel boards, or the engine generator drawing elsewhere, do not change one board's waves.
    engine::Random48::global().seed48(3);
    const std::vector<int> alone = survivalCounts(false);
    engine::Random48::global().seed48(4);
    const std::vector<int> beside = survivalCounts(true);
    EXPECT_EQ(alone, beside);
    // The last entry is a wave that has only just started, so the one before it is the newest full
    // wave. More than 30 creeps shows that it was grown, so the comparison covers random growth
    // and not just the loaded waves.
    EXPECT_GT(alone[alone.size() - 2], 30);
}

TEST_F(WaveGeneratorTest, AStepOfTwiceOrMoreDoublesEveryCreepAndTheCopyKeepsIndexAndPredelay)
{
    load(R"(<waves defaultdelayonewave="7">
        <wave defaultname="a" defaulthealthrate="1" defaultscore="1" defaultdelay="1" count="1"/>
        <wave defaultname="a" defaulthealthrate="1" defaultscore="1" defaultdelay="1" count="10"/>
        <wave delayonewave="3">
          <c name="a" healthrate="1" score="1" delay="1" count="30"/><c name="b" healthrate="2" score="2" delay="2"/>
          <c name="c" healthrate="3" score="3" delay="3" routesubtype="left" routeindex="2"/>
        </wave>
      </waves>)",
         true);
    generator.start();
    while (board.creepsPerWave.empty())
        run(1);
    // Stops in the very frame that reports the first wave's finish, so the list is looked at
    // before the next announcement.
    while (board.events.back() != "f" + std::to_string(board.frame) + " finish")
        run(1);
    // Two waves left: a third is appended; 3 creeps after 10 make a ratio below 1.1, so it grows by 10
    // percent.
    ASSERT_EQ(generator.getWaves().size(), 3u);
    // The new wave is a copy of the last loaded one, so it keeps that wave's index 2 and its
    // predelay of 3 instead of the list's default 7.
    const WaveInfo& grown = generator.getWaves().back();
    EXPECT_EQ(grown.index, 2);
    EXPECT_FLOAT_EQ(grown.predelay, 3);
    // Duplicates stand just before their creep, all six values copied.
    for (size_t i = 1; i < grown.size(); ++i)
        if (grown.creeps[i] == grown.creeps[i - 1])
        {
            // The loaded names a, b and c differ, so equal neighbours can only be a creep and its
            // duplicate. The values stand in parallel lists, and one left out of the copying would
            // shift the values of the creeps behind it.
            EXPECT_EQ(grown.delays[i], grown.delays[i - 1]);
            EXPECT_EQ(grown.scores[i], grown.scores[i - 1]);
            EXPECT_EQ(grown.routeSubTypes[i], grown.routeSubTypes[i - 1]);
            EXPECT_EQ(grown.routeIndices[i], grown.routeIndices[i - 1]);
            EXPECT_EQ(grown.healthRates[i], grown.healthRates[i - 1]);
        }

    RecordingBoard recorder;
    WaveGenerator doubling(recorder);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(survival(1, 10, 30).c_str()));
    doubling.load(doc.first_child(), true);
    doubling.start();
    while (recorder.creepsPerWave.size() < 7)
        doubling.update(0.25f);
    // 10 to 30 is a ratio of 3, but a step gives at most twice the creeps: 30, 60, 120, 240. The
    // closing 0 is the wave that has just started.
    EXPECT_EQ(recorder.creepsPerWave, (std::vector<int>{1, 10, 30, 60, 120, 240, 0}));
}

TEST_F(WaveGeneratorTest, OutsideTheEndlessModesTheLastWaveEndsTheList)
{
    load(survival(1, 20, 30).c_str());
    generator.start();
    // 51 creeps at one a frame, plus a few frames for each wave, need far fewer than 200 frames,
    // so silence after the end is covered too.
    run(200);
    EXPECT_EQ(board.creepsPerWave, (std::vector<int>{1, 20, 30}));
    EXPECT_EQ(board.events.back().substr(board.events.back().find(' ')), " done");
}

TEST_F(WaveGeneratorTest, ClearEmptiesTheList)
{
    load(kThreeWaves);
    generator.start();
    // The first wave finishes at frame 7 and the second starts at 9, so the index and the units
    // rate have left their first values before clear().
    run(10);
    generator.clear();
    EXPECT_TRUE(generator.getWaves().empty());
    EXPECT_EQ(generator.getWaveIndex(), 0u);
    EXPECT_EQ(generator.getWavesCount(), 0u);
    EXPECT_EQ(generator.getUnitsRate(), 1.f);
    size_t before = board.events.size();
    // With an empty list start() must report nothing at all, not even the end of the waves.
    generator.start();
    run(10);
    EXPECT_EQ(board.events.size(), before) << "nothing to announce";
}

}  // namespace
}  // namespace td::test
