// Hero experience, levels, skill levels and ownership, kept in the player record across restarts.
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "game/unit/HeroExp.h"
#include "ml/Config.h"
#include "support/Achievements.h"
#include "support/UserData.h"
#include "tests/player_record/RecordTest.h"

namespace td::test
{
namespace
{

// The numbers expected below come from this table. Four thresholds make four levels: entry 0 opens
// level 1 and entry 3, at 450, opens level 4. There are two rewards but four costs, so the end of
// each list is reached at a different index. hero1 has neither price nor unlock level, hero2 has
// both and a starting experience, hero3 has a price alone.
const char* const kTable = R"(<herolevels resurrectioncost="60">
    <exp><l exp="0"/><l exp="100"/><l exp="250"/><l exp="450"/></exp>
    <levels><l exp="40"/><l exp="55"/></levels>
    <upgradecost><l exp="100"/><l exp="200.7"/><l exp="300"/><l exp="400"/></upgradecost>
    <heroesparams>
      <hero name="hero1"/>
      <hero name="hero2" availabledafterlevel="2" price="500" exp="120"/>
      <hero name="hero3" price="900"/>
    </heroesparams>
    <testdrive><hero name="hero2"/><hero name="hero3"/></testdrive>
  </herolevels>)";

// Puts HeroExp on top of the player record of RecordTest, with small tables in place of the
// shipped ones. HeroExp is a singleton that reads its table when first asked for, so a test that
// replaces the table has to call restartSaved before the change shows.
class HeroExpTest : public RecordTest
{
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        config("heroesCount", "3");
        writeResource("ini/herolevels.xml", kTable);
        writeResource("ini/achievements.xml", R"(<achievements>
            <a name="level2" event="herolevel_2" value="100"/><a name="level3" event="herolevel_3" value="100"/>
            <a name="level4" event="herolevel_4" value="100"/><a name="opened" event="heroes_open" value="100"/>
          </achievements>)");
    }
    void TearDown() override
    {
        // The singleton would otherwise outlive the test and carry its heroes into the next one.
        Singlton<HeroExp>::reset();
        RecordTest::TearDown();
    }
    // A restart of the application: the record is read again from its file.
    void restartSaved()
    {
        // Saving comes first, since the restart reads the record from its file and would lose
        // unsaved changes. A failed assertion leaves this helper, not the calling test.
        ASSERT_TRUE(UserData::shared().save());
        Singlton<HeroExp>::reset();
        restart();
    }
    static HeroExp& heroes() { return HeroExp::shared(); }
    static int counted(const char* achievement) { return UserData::shared().get(achievement, 0); }
};

TEST_F(HeroExpTest, LevelsWithTheirProgressFromTheThresholds)
{
    struct Case
    {
        float exp;
        float level;
    };
    // The whole part is the level, the fraction the way to the next threshold: 175 is 75 of the
    // 150 between 100 and 250, giving 2.5. Past the last threshold there is no fraction, so 1000
    // stays at 4.
    const Case cases[] = {{0, 1}, {50, 1.5f}, {100, 2}, {175, 2.5f}, {449, 3.995f}, {450, 4}, {1000, 4}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(heroes().getLevel(c.exp), c.level) << c.exp;
    EXPECT_EQ(heroes().getMaxLevel(), 4u);
    EXPECT_FLOAT_EQ(heroes().getHeroLevelExtValue(1), 100);
    EXPECT_FLOAT_EQ(heroes().getHeroLevelExtValue(7), 0);
    EXPECT_EQ(heroes().getCostResurrection(), 60);
}

TEST_F(HeroExpTest, LevelRewardsAndLevelUpCosts)
{
    struct Case
    {
        int index;
        float reward;
        float cost;
    };
    // The costs drop their fraction; past the list the last cost holds.
    const Case cases[] = {{0, 40, 100}, {1, 55, 200}, {2, 0, 300}, {3, 0, 400}, {4, 0, 400}};
    for (const Case& c : cases)
    {
        // The two lists end differently: an index past the rewards gives 0, while one past the
        // costs repeats the last cost. Index 4 gives 0 and 400.
        EXPECT_FLOAT_EQ(heroes().getExpOnLevelFinished(c.index), c.reward) << c.index;
        EXPECT_FLOAT_EQ(heroes().getCostLevelup(c.index), c.cost) << c.index;
    }
    EXPECT_FLOAT_EQ(heroes().getExpOnLevelFinished(-1), 0);
}

TEST_F(HeroExpTest, ReachingLevelsCountsTheirAchievementsOnceButNotTheLast)
{
    // Reading the table starts hero2 at level 2.
    heroes();
    ASSERT_EQ(counted("level2"), 1);
    // 300 experience is level 3, so this one jump counts the events of both level 2 and level 3.
    heroes().setEXP("hero1", 300, true);
    EXPECT_EQ(counted("level2"), 2);
    EXPECT_EQ(counted("level3"), 1);
    heroes().setEXP("hero1", 1000, true);
    EXPECT_EQ(counted("level3"), 1);
    EXPECT_EQ(counted("level4"), 0) << "the last level counts no event";

    heroes().setEXP("hero3", 300, false);
    EXPECT_EQ(counted("level2"), 2) << "without achievements";
    // The flag's key is the event name followed by the hero name. With it set beforehand, hero4
    // counts level 3 but not level 2.
    UserData::shared().write("herolevel_2hero4", true);
    heroes().setEXP("hero4", 300, true);
    EXPECT_EQ(counted("level2"), 2) << "the record flag of the level stops its event";
    EXPECT_EQ(counted("level3"), 2);
}

TEST_F(HeroExpTest, ExperienceAndSkillLevelsAreKeptInTheRecord)
{
    heroes().setEXP("hero1", 260, true);
    // The skill levels add up to 3, the same as the level that 260 experience gives, which is why
    // no points are left after the restart.
    heroes().setSkills("hero1", {1, 0, 2, 0, 0});
    restartSaved();
    EXPECT_FLOAT_EQ(heroes().getEXP("hero1"), 260);
    EXPECT_EQ(static_cast<int>(heroes().getLevel(heroes().getEXP("hero1"))), 3);
    std::vector<unsigned> levels;
    heroes().skills("hero1", levels);
    EXPECT_EQ(levels, (std::vector<unsigned>{1, 0, 2, 0, 0}));
    EXPECT_EQ(heroes().skillPoints("hero1"), 0u);
    // The list still holds the values of hero1, so this also shows that it is overwritten for an
    // unknown hero.
    heroes().skills("hero9", levels);
    EXPECT_EQ(levels, (std::vector<unsigned>(5, 0))) << "an unknown hero";
}

TEST_F(HeroExpTest, ALevelThreeHeroWithTwoSkillLevelsHasOnePointLeft)
{
    heroes().setEXP("hero2", 300, false);
    heroes().setSkills("hero2", {1, 1, 0, 0, 0});
    EXPECT_EQ(heroes().skillPoints("hero2"), 1u);
}

TEST_F(HeroExpTest, TheTableRaisesTheStoredExperienceToItsStartingValue)
{
    EXPECT_FLOAT_EQ(heroes().getEXP("hero2"), 120);
    // The starting value is a floor applied when the table is read: 80 is raised to 120 by the
    // restart, while 400 lies above it and stays.
    heroes().setEXP("hero2", 80, false);
    restartSaved();
    EXPECT_FLOAT_EQ(heroes().getEXP("hero2"), 120);
    heroes().setEXP("hero2", 400, false);
    restartSaved();
    EXPECT_FLOAT_EQ(heroes().getEXP("hero2"), 400);
}

TEST_F(HeroExpTest, HeroesAreFreeUnlockedByPassedLevelsOrBought)
{
    EXPECT_TRUE(heroes().isHeroAvailabled("hero1")) << "neither unlock level nor price";
    EXPECT_FALSE(heroes().isHeroAvailabled("hero2"));
    EXPECT_FALSE(heroes().isHeroAvailabled("hero3"));
    EXPECT_EQ(heroes().getLevelForUnlockHero("hero2"), 2u);
    EXPECT_EQ(heroes().getPriceForUnlockHero("hero2"), 500u);
    EXPECT_EQ(heroes().getLevelForUnlockHero("hero3"), 0u);
    EXPECT_EQ(heroes().getPriceForUnlockHero("hero1"), 0u);
    EXPECT_EQ(heroes().getNonPurchasableHeroesCount(), 1u);
    EXPECT_EQ(counted("opened"), 0);

    UserData::shared().level_setCountPassed(1);
    heroes().checkUnlockedHeroes();
    EXPECT_FALSE(heroes().isHeroAvailabled("hero2"));
    UserData::shared().level_setCountPassed(2);
    heroes().checkUnlockedHeroes();
    // The second call must not count heroes_open again for a hero that is already open.
    heroes().checkUnlockedHeroes();
    EXPECT_TRUE(heroes().isHeroAvailabled("hero2"));
    EXPECT_EQ(counted("opened"), 1);

    heroes().heroBought("hero3");
    heroes().heroBought("hero3");
    EXPECT_EQ(counted("opened"), 2);
    restartSaved();
    EXPECT_TRUE(heroes().isHeroAvailabled("hero3"));
}

TEST_F(HeroExpTest, TheTestDriveOffersHeroesNotOfferedBefore)
{
    EXPECT_EQ(heroes().getHeroOnTestDrive(), "hero2");
    heroes().popHeroOnTestDrive();
    EXPECT_EQ(heroes().getHeroOnTestDrive(), "hero3");
    heroes().popHeroOnTestDrive();
    EXPECT_EQ(heroes().getHeroOnTestDrive(), "");
    // The list is already empty here, and a further pop has to be harmless.
    heroes().popHeroOnTestDrive();

    // The record flag, not the pop, keeps a hero from being offered after a restart: hero3 was
    // popped above and comes back, while hero2 is left out.
    UserData::shared().write("HeroTestDriveCountLaunchedhero2", true);
    restartSaved();
    EXPECT_EQ(heroes().getHeroOnTestDrive(), "hero3");
}

TEST_F(HeroExpTest, BadRecordValuesAreClampedAndLogged)
{
    struct Case
    {
        const char* key;
        const char* value;
        const char* logged;
    };
    // A skill key ends in the hero name and then the skill index, so hero_pointshero14 is skill 4
    // of hero1. Values outside the range go to its nearer end: -2 becomes 0 and 7 becomes 3.
    const Case cases[] = {
        {"hero_pointshero10", "-2", "hero_pointshero10 [-2] is not a skill level from 0 to 3; using 0"},
        {"hero_pointshero14", "7", "hero_pointshero14 [7] is not a skill level from 0 to 3; using 3"},
        {"hero_exphero3", "-50", "hero_exphero3 [-50.00] is outside 0 to 10E+10; using 0.00"},
    };
    for (const Case& c : cases)
    {
        UserData::shared().write(c.key, std::string(c.value));
        LogCapture log;
        restartSaved();
        // This brings HeroExp back after the reset, so the stored values are read while the log is
        // being captured.
        heroes().getEXP("hero3");
        EXPECT_TRUE(log.contains(std::string("player record: ") + c.logged)) << c.key;
    }
    std::vector<unsigned> levels;
    heroes().skills("hero1", levels);
    EXPECT_EQ(levels, (std::vector<unsigned>{0, 0, 0, 0, 3}));
    EXPECT_FLOAT_EQ(heroes().getEXP("hero3"), 0);

    // Skill levels of 3 at level 1: more than the hero has, but no crash and no points.
    LogCapture log;
    // 1 - 3 is below zero and the result is unsigned, so it has to stop at 0 instead of wrapping
    // to a huge number.
    EXPECT_EQ(heroes().skillPoints("hero1"), 0u);
    EXPECT_TRUE(log.contains("hero hero1 has skill levels of 3 in all at level 1; no points are left"));
}

TEST_F(HeroExpTest, ASkillBelongsWhenItsSkillLevelMatches)
{
    const std::vector<unsigned> levels = {0, 0, 2, 1, 0};
    struct Case
    {
        const char* unitSkill;
        int level;
        bool belongs;
        bool logged;
    };
    // The text is an index into the levels, and the skill belongs when the entry there equals the
    // given level: entry 2 holds 2, entry 3 holds 1. Empty text belongs without a lookup. An index
    // outside the list or text that is not a whole number is logged and refused, even 2.0, whose
    // value would match.
    const Case cases[] = {
        {"", 5, true, false},   {"2", 2, true, false},   {"2", 1, false, false},
        {"3", 1, true, false},  {"0", 0, true, false},   {"5", 0, false, true},
        {"-1", 0, false, true}, {"two", 0, false, true}, {"2.0", 2, false, true},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(HeroExp::skillBelongs(levels, c.unitSkill, c.level, "ini/units/hero/hero1.xml"), c.belongs)
            << c.unitSkill << " " << c.level;
        EXPECT_EQ(log.contains("ini/units/hero/hero1.xml: unitskill [" + std::string(c.unitSkill) + "]"),
                  c.logged)
            << c.unitSkill;
    }
}

TEST_F(HeroExpTest, WithoutTheTableEveryHeroIsLevelZero)
{
    writeResource("ini/herolevels.xml", "");
    LogCapture log;
    restartSaved();
    // Without thresholds there is no level to reach, so even 500 experience leaves the hero at
    // level 0.
    heroes().setEXP("hero1", 500, true);
    EXPECT_FLOAT_EQ(heroes().getLevel(500), 0);
    EXPECT_EQ(heroes().getMaxLevel(), 0u);
    EXPECT_EQ(heroes().getCostResurrection(), 0);
    EXPECT_FLOAT_EQ(heroes().getCostLevelup(0), 0);
    EXPECT_EQ(heroes().getHeroOnTestDrive(), "");
    EXPECT_EQ(heroes().skillPoints("hero1"), 0u);
    EXPECT_TRUE(log.contains("ini/herolevels.xml"));
}

TEST_F(HeroExpTest, TheShippedTableHasTwoHeroesAndFifteenLevels)
{
    // The path has to change before the restart, so that HeroExp reads the shipped table and not
    // the one written by SetUp.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(TD_RESOURCES) + "/");
    LogCapture log;
    restartSaved();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(heroes().getMaxLevel(), 15u) << "the test drive lends the level of threshold 14";
    // Thresholds are indexed from 0, so 14 is the fifteenth and last.
    EXPECT_GT(heroes().getHeroLevelExtValue(14), heroes().getHeroLevelExtValue(13));
    EXPECT_GT(heroes().getCostLevelup(heroes().getMaxLevel() - 1), heroes().getCostLevelup(0));
    EXPECT_TRUE(heroes().isHeroAvailabled("hero1"));
    EXPECT_FALSE(heroes().isHeroAvailabled("hero2"));
    EXPECT_GT(heroes().getPriceForUnlockHero("hero2"), 0u);
    EXPECT_EQ(heroes().getHeroOnTestDrive(), "hero2");
    EXPECT_GT(heroes().getExpOnLevelFinished(0), 0);
}

}  // namespace
}  // namespace td::test
