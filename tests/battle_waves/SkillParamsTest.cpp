/*
 * Checks how SkillParams turns ini/skills.xml into a count, cooldown and lifetime per skill level,
 * and what its getters answer for levels and skills the file lacks. The fixture writes each XML
 * text into a scratch resource folder and loads it from there, so parsing, clamping and logging
 * are tested together. LogCapture objects are opened before the calls whose messages matter. The
 * last test leaves the scratch folder aside and reads the shipped resources.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"
#include "game/SkillParams.h"
#include "tests/support/ScratchResources.h"
#include "tests/support/TestSupport.h"

namespace td::test
{
namespace
{

class SkillParamsTest : public ::testing::Test
{
protected:
    // The root has to exist before load() writes into it and SkillParams reads from it.
    void SetUp() override { _resources.makeResourceRoot(); }
    SkillParams load(const std::string& xml)
    {
        // SkillParams::load() without an argument reads this path, so the text written here is
        // what it parses.
        _resources.write("ini/skills.xml", xml);
        SkillParams skills;
        skills.load();
        return skills;
    }

private:
    ScratchResources _resources{"skill_params"};
};

TEST_F(SkillParamsTest, EachSkillLevelHasItsCountCooldownAndLifetime)
{
    SkillParams skills = load(R"(<skills distance_to_road="35">
        <desant><l count="2" cooldown="30" lifetime="15"/><l count="3" cooldown="25" lifetime="20"/>
                <l count="4" cooldown="20" lifetime="25"/></desant>
        <airplane><l cooldown="40"/></airplane>
      </skills>)");
    EXPECT_FLOAT_EQ(skills.distanceToRoad, 35);
    struct Case
    {
        const char* name;
        unsigned level;
        unsigned count;
        float cooldown;
        float lifetime;
    };
    // The getters below get 9, 8 and 7 as fallbacks, values that no level in the XML has, so an
    // answer shows its source. airplane level 0 has no count and still gives 1, not 9: the default
    // of an existing level wins over the caller's fallback.
    const Case cases[] = {
        {"desant", 0, 2, 30, 15},
        {"desant", 1, 3, 25, 20},
        {"desant", 2, 4, 20, 25},
        // Defaults of a level: one unit, no cool-down, no lifetime.
        {"airplane", 0, 1, 40, 0},
        // An unknown skill gives the fallbacks.
        {"mine", 1, 9, 8, 7},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(skills.getCount(c.name, c.level, 9), c.count) << c.name << c.level;
        EXPECT_FLOAT_EQ(skills.getCooldown(c.name, c.level, 8), c.cooldown) << c.name << c.level;
        EXPECT_FLOAT_EQ(skills.getLifetime(c.name, c.level, 7), c.lifetime) << c.name << c.level;
    }
    EXPECT_TRUE(skills.has("desant"));
    EXPECT_FALSE(skills.has("mine"));
}

TEST_F(SkillParamsTest, ALevelOutsideTheListTakesTheNearestOnceLogged)
{
    SkillParams skills =
        load(R"(<skills><desant><l count="2"/><l count="3" cooldown="5"/></desant></skills>)");
    // Opened after the load, so that it holds only what the getters log.
    LogCapture log;
    // The list has levels 0 and 1, so level 3 takes level 1: count 3, cooldown 5. Three queries
    // through two getters must leave a single log line.
    EXPECT_EQ(skills.getCount("desant", 3, 0), 3u);
    EXPECT_FLOAT_EQ(skills.getCooldown("desant", 3, 0), 5);
    EXPECT_EQ(skills.getCount("desant", 3, 0), 3u);
    EXPECT_EQ(log.count("ini/skills.xml: desant: no level 3; the last level 1 is used"), 1u);
    // Below the range the nearest is level 0, so -1 gives its count of 2 and not the fallback 0.
    EXPECT_EQ(skills.getCount("desant", -1, 0), 2u);
    EXPECT_TRUE(log.contains("ini/skills.xml: desant: no level -1; level 0 is used"));
}

TEST_F(SkillParamsTest, BadValuesAreClampedAndLogged)
{
    struct Case
    {
        const char* level;
        unsigned count;
        float cooldown;
        float lifetime;
        // Null means that the value is taken without a log line.
        const char* logged;
    };
    // 2.5 is cut to 2 silently, while 4000000000, beyond a signed 32-bit int, must end at the
    // upper bound of 50 and not wrap around.
    const Case cases[] = {
        {R"(count="-2")", 1, 0, 0, "count [-2.00] is not from 1 to 50; using 1"},
        {R"(count="0")", 1, 0, 0, "count [0.00] is not from 1 to 50; using 1"},
        {R"(count="4000000000")", 50, 0, 0, "count [4000000000.00] is not from 1 to 50; using 50"},
        {R"(count="2.5")", 2, 0, 0, nullptr},
        {R"(count="two")", 1, 0, 0, "count [two] is not a number; using 1"},
        {R"(cooldown="-3")", 1, 0, 0, "cooldown [-3.00] is below 0; using 0"},
        {R"(lifetime="-1" cooldown="4")", 1, 4, 0, "lifetime [-1.00] is below 0; using 0"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        SkillParams skills = load(std::string("<skills><desant><l ") + c.level + "/></desant></skills>");
        // The fallbacks, 0 for the count and 9 for the two times, differ from every expected
        // value, so a level that was dropped instead of repaired would show.
        EXPECT_EQ(skills.getCount("desant", 0, 0), c.count) << c.level;
        EXPECT_FLOAT_EQ(skills.getCooldown("desant", 0, 9), c.cooldown) << c.level;
        EXPECT_FLOAT_EQ(skills.getLifetime("desant", 0, 9), c.lifetime) << c.level;
        if (c.logged)
            EXPECT_TRUE(log.contains("ini/skills.xml: desant level 0: ") && log.contains(c.logged))
                << c.level;
        else
            EXPECT_TRUE(log.lines().empty()) << c.level;
    }

    LogCapture log;
    EXPECT_FLOAT_EQ(load(R"(<skills distance_to_road="-5"/>)").distanceToRoad, 0);
    EXPECT_TRUE(log.contains("distance_to_road [-5.00] is below 0; using 0"));
}

TEST_F(SkillParamsTest, AMissingFileGivesNoSkillsAndASkillWithoutLevelsTheFallbacks)
{
    SkillParams none;
    LogCapture log;
    none.load("ini/none.xml");
    EXPECT_TRUE(none.params.empty());
    EXPECT_FLOAT_EQ(none.distanceToRoad, 0);
    EXPECT_TRUE(log.contains("ini/none.xml"));

    // The skill is known but has no level to fall back on, so has() is true while the getters
    // return the caller's fallback, even for level 2.
    SkillParams empty = load("<skills><desant/></skills>");
    EXPECT_TRUE(empty.has("desant"));
    EXPECT_EQ(empty.getCount("desant", 0, 3), 3u);
    EXPECT_FLOAT_EQ(empty.getLifetime("desant", 2, 30), 30);
}

TEST(ShippedSkillsTest, ThreeLevelsOfAirStrikeParatroopersAndLandMineWithoutAWarning)
{
    // Drops the FileUtils state left by earlier tests before pointing at the shipped folder; the
    // reset at the end does the same for later tests.
    engine::FileUtils::resetInstance();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(TD_RESOURCES) + "/");
    LogCapture log;
    SkillParams skills;
    skills.load();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_GT(skills.distanceToRoad, 0);
    for (const char* name : {"desant", "airplane", "airplane_earth", "landmine"})
    {
        // at() below throws on a missing key, so a missing skill has to stop the test here.
        ASSERT_TRUE(skills.has(name)) << name;
        EXPECT_EQ(skills.params.at(name).count.size(), 3u) << name;
        // A bought level recharges faster.
        EXPECT_GT(skills.getCooldown(name, 0, 0), skills.getCooldown(name, 2, 0)) << name;
    }
    EXPECT_LT(skills.getCount("desant", 0, 0), skills.getCount("desant", 2, 0));
    engine::FileUtils::resetInstance();
}

}  // namespace
}  // namespace td::test
