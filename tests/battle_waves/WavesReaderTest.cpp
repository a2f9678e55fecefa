/*
 * Feeds small XML texts to readWaves() and checks the WaveList that comes back: the attributes of
 * the list, the defaults a wave hands to its creeps, and the messages logged for bad data. A wave
 * keeps names, health rates, scores, delays and routes in parallel vectors, so the tests compare
 * whole vectors, and a creep that is left out must vanish from each. A wave that ends up without
 * creeps is dropped, and the indices close up behind it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "game/WavesReader.h"
#include "tests/support/TestSupport.h"

namespace td::test
{
namespace
{

// The document ends with this call, so the returned list cannot rely on its nodes. The path given
// here is what the tests expect at the head of the log messages.
WaveList read(const std::string& xml, bool testMode = false)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    return readWaves(doc.first_child(), "ini/maps/map3.xml", testMode);
}

// The attributes of one valid wave with a single creep, ready to be placed inside a wave element.
const char* const kCopy =
    R"(defaultname="a" defaulthealthrate="1" defaultscore="1" defaultdelay="1" count="1")";

TEST(WavesReaderTest, ReadsTheListAttributesWithTheirDefaults)
{
    WaveList given =
        read(R"(<waves_hard defaultdelayonewave="4" rate="1.5" rateinc="0.2" infinitymodewavestrech="2"/>)");
    EXPECT_FLOAT_EQ(given.defaultPredelay, 4);
    EXPECT_FLOAT_EQ(given.rate, 1.5f);
    // rateinc is an increment in the XML but a factor in the list: 0.2 is held as 1.2, and a
    // missing one as 1, which leaves the rate unchanged.
    EXPECT_FLOAT_EQ(given.rateIncrement, 1.2f);
    EXPECT_FLOAT_EQ(given.stretch, 2);

    WaveList plain = read("<waves/>");
    EXPECT_FLOAT_EQ(plain.defaultPredelay, 0);
    EXPECT_FLOAT_EQ(plain.rate, 1);
    EXPECT_FLOAT_EQ(plain.rateIncrement, 1);
    EXPECT_FLOAT_EQ(plain.stretch, 1.5f);
    EXPECT_TRUE(plain.waves.empty());
}

TEST(WavesReaderTest, CreepsTakeTheWaveDefaultsForEmptyAndZeroValues)
{
    WaveList list = read(R"(<waves defaultdelayonewave="6">
        <wave routetype="sky" delayonewave="0" defaultname="bat" defaulthealthrate="1.5" defaultscore="7"
              defaultdelay="2" defaultroutesubtype="right" defaultrouteindex="1">
          <creep/>
          <creep name="eagle" healthrate="3" score="9" delay="0.5" routesubtype="main" routeindex="2"/>
          <creep routesubtype="random" routeindex="0"/>
        </wave>
        <wave delayonewave="3" count="2" defaultname="rat" defaulthealthrate="1" defaultscore="1" defaultdelay="1"/>
      </waves>)");
    ASSERT_EQ(list.waves.size(), 2u);
    const WaveInfo& sky = list.waves[0];
    EXPECT_EQ(sky.index, 0);
    EXPECT_EQ(sky.layer, kUnitLayerSky);
    EXPECT_FLOAT_EQ(sky.predelay, 6) << "0 takes defaultdelayonewave";
    EXPECT_EQ(sky.creeps, (std::vector<std::string>{"bat", "eagle", "bat"}));
    EXPECT_EQ(sky.healthRates, (std::vector<float>{1.5f, 3, 1.5f}));
    EXPECT_EQ(sky.scores, (std::vector<unsigned>{7, 9, 7}));
    EXPECT_EQ(sky.delays, (std::vector<float>{2, 0.5f, 2}));
    // The third creep's random and 0 count as not given, so it takes right and 1 from the wave. A
    // creep can therefore not ask for a random route or for index 0 while the wave's defaults say
    // otherwise.
    EXPECT_EQ(sky.routeSubTypes,
              (std::vector<RouteSubType>{RouteSubType::right, RouteSubType::main, RouteSubType::right}));
    EXPECT_EQ(sky.routeIndices, (std::vector<unsigned>{1, 2, 1}));

    const WaveInfo& rats = list.waves[1];
    EXPECT_EQ(rats.index, 1);
    // Without a routetype the layer is earth, and without a defaultroutesubtype the route stays
    // random.
    EXPECT_EQ(rats.layer, kUnitLayerEarth);
    EXPECT_FLOAT_EQ(rats.predelay, 3);
    EXPECT_EQ(rats.creeps, (std::vector<std::string>{"rat", "rat"}));
    EXPECT_EQ(rats.routeSubTypes, (std::vector<RouteSubType>{RouteSubType::random, RouteSubType::random}));
}

TEST(WavesReaderTest, DevelopmentWavesOnlyInTestModeAndWithoutAnIndexOutside)
{
    const std::string xml = std::string("<waves><wave ") + kCopy + R"(/><wave dev="yes" )" + kCopy +
                            "/><wave " + kCopy + "/></waves>";
    WaveList player = read(xml, false);
    ASSERT_EQ(player.waves.size(), 2u);
    // The development wave in the middle takes no index when it is skipped, so the wave after it
    // is 1; in test mode that wave is 2.
    EXPECT_EQ(player.waves[1].index, 1);

    WaveList developer = read(xml, true);
    ASSERT_EQ(developer.waves.size(), 3u);
    EXPECT_EQ(developer.waves[2].index, 2);
}

TEST(WavesReaderTest, BadWaveDataIsLoggedAndFallsBack)
{
    struct Case
    {
        const char* waves;
        std::vector<std::string> creeps;
        std::vector<float> healthRates;
        std::vector<unsigned> scores;
        std::vector<unsigned> routeIndices;
        const char* logged;
    };
    // A health rate that is missing, negative or not a number becomes 1, while a score or delay of
    // 0 is kept and only logged. Negative scores and route indices become 0 and do not wrap to a
    // huge unsigned number. A creep without a name is dropped alone: a, nameless, b gives a and b.
    // Where both score and route index are bad, only the score's message is looked for, and the
    // route index has a case of its own.
    const Case cases[] = {
        {R"(<wave count="3" defaulthealthrate="1" defaultscore="1" defaultdelay="1"/>)",
         {},
         {},
         {},
         {},
         "waves wave 0: count [3] copies of a creep without a defaultname"},
        {R"(<wave count="2" defaultname="a" defaultscore="1" defaultdelay="1"/>)",
         {"a", "a"},
         {1, 1},
         {1, 1},
         {0, 0},
         "defaulthealthrate [0.00] is out of range; using 1"},
        {R"(<wave count="1" defaultname="a" defaulthealthrate="1"/>)",
         {"a"},
         {1},
         {0},
         {0},
         "a defaultscore or defaultdelay of 0; they are kept"},
        {R"(<wave><c name="a" healthrate="1"/><c healthrate="1"/><c name="b" healthrate="1"/></wave>)",
         {"a", "b"},
         {1, 1},
         {0, 0},
         {0, 0},
         "creep 1 [] has no name; it is left out"},
        {R"(<wave><c name="a"/></wave>)",
         {"a"},
         {1},
         {0},
         {0},
         "creep 0 [a]: healthrate [0.00] is out of range"},
        {R"(<wave><c name="a" healthrate="-2"/></wave>)",
         {"a"},
         {1},
         {0},
         {0},
         "healthrate [-2.00] is out of range"},
        {R"(<wave><c name="a" healthrate="1" score="-5" routeindex="-1"/></wave>)",
         {"a"},
         {1},
         {0},
         {0},
         "score [-5] is out of range; using 0"},
        {R"(<wave><c name="a" healthrate="1" routeindex="-1"/></wave>)",
         {"a"},
         {1},
         {0},
         {0},
         "routeindex [-1] is out of range; using 0"},
        {R"(<wave><c name="a" healthrate="fast"/></wave>)",
         {"a"},
         {1},
         {0},
         {0},
         "healthrate [fast] is not a number"},
        {R"(<wave/>)", {}, {}, {}, {}, "waves wave 0: the wave has no creeps; it is left out"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        WaveList list = read(std::string("<waves>") + c.waves + "</waves>");
        EXPECT_TRUE(log.contains(std::string("ini/maps/map3.xml: ") + "waves wave 0") &&
                    log.contains(c.logged))
            << c.waves;
        // No expected creeps means that the wave itself is left out, so there is no waves[0] to
        // look into.
        if (c.creeps.empty())
        {
            EXPECT_TRUE(list.waves.empty()) << c.waves;
            continue;
        }
        // Indexing an empty vector is undefined, so a wrong size has to stop the test here.
        ASSERT_EQ(list.waves.size(), 1u) << c.waves;
        EXPECT_EQ(list.waves[0].creeps, c.creeps) << c.waves;
        EXPECT_EQ(list.waves[0].healthRates, c.healthRates) << c.waves;
        EXPECT_EQ(list.waves[0].scores, c.scores) << c.waves;
        EXPECT_EQ(list.waves[0].routeIndices, c.routeIndices) << c.waves;
    }
}

TEST(WavesReaderTest, AMissingElementAndALeftOutWaveKeepTheIndicesConsecutive)
{
    LogCapture log;
    pugi::xml_document none;
    // child() finds nothing in an empty document and returns a null node, as for a map without the
    // requested list. Only the log line matters, so the result is dropped.
    readWaves(none.child("waves_survival"), "ini/maps/map3.xml", false);
    EXPECT_TRUE(log.contains("ini/maps/map3.xml: waves: wavesXml Node not found"));

    WaveList list = read(std::string("<waves><wave ") + kCopy + "/><wave/><wave " + kCopy + "/></waves>");
    ASSERT_EQ(list.waves.size(), 2u);
    // The empty wave in the middle takes no index, so the third element becomes wave 1.
    EXPECT_EQ(list.waves[1].index, 1);
}

}  // namespace
}  // namespace td::test
