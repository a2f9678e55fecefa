// Achievements: the catalogue, counting events until the target, progress kept in the record.
#include <set>
#include <string>

#include "support/Achievements.h"
#include "support/UserData.h"
#include "tests/player_record/RecordTest.h"

namespace td::test
{
namespace
{

// The catalogue is chosen for its edge cases: two achievements share one event but have different
// targets, one name contains spaces, and one entry has no value and so gets a target of 0.
class AchievementsTest : public RecordTest
{
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        writeResource("ini/achievements.xml", R"(<achievements>
            <a name="builder" event="build_tower" value="3"/>
            <a name="architect" event="build_tower" value="10"/>
            <a name="kill 100 enemies" event="kill_enemies" value="100"/>
            <a name="free" event="kill_enemies"/>
        </achievements>)");
    }
    Achievements& achievements() { return Achievements::shared(); }
};

// The calls of 2, 2 and 1 take "builder" from 0 to 2 and then 4. The target of 3 is passed without
// cutting the progress back to 3, and the last call no longer counts. "architect" needs 10 and
// takes all three, ending at 5.
TEST_F(AchievementsTest, EventsAdvanceTheirAchievementsUntilObtained)
{
    achievements().process("build_tower", 2);
    EXPECT_EQ(achievements().info("builder").progress, 2);
    EXPECT_EQ(achievements().info("architect").progress, 2);
    EXPECT_FALSE(achievements().info("builder").obtained());
    achievements().process("build_tower", 2);
    achievements().process("build_tower", 1);
    EXPECT_EQ(achievements().info("builder").progress, 4) << "obtained at 4 >= 3, then left alone";
    EXPECT_TRUE(achievements().info("builder").obtained());
    EXPECT_EQ(achievements().info("architect").progress, 5);
    // Progress is stored in the player record under the achievement's own name.
    EXPECT_EQ(UserData::shared().get("builder", 0), 4);
    EXPECT_EQ(achievements().info("kill 100 enemies").progress, 0);
}

// With a target of 0, a progress of 0 is already enough. The event therefore leaves "free" at 0,
// while the other achievement on the same event moves on to 1.
TEST_F(AchievementsTest, TargetOfZeroIsObtainedFromTheStart)
{
    achievements().process("kill_enemies", 1);
    EXPECT_TRUE(achievements().info("free").obtained());
    EXPECT_EQ(achievements().info("free").progress, 0);
    EXPECT_EQ(achievements().info("kill 100 enemies").progress, 1);
}

// Spaces are not allowed in an XML element name, and the record file uses keys as element names,
// so "kill 100 enemies" checks that such a key survives too. The save has to come before
// restart(), or there would be no progress on disk to read.
TEST_F(AchievementsTest, ProgressSurvivesARestartWhateverTheName)
{
    achievements().process("kill_enemies", 40);
    achievements().process("build_tower", 1);
    ASSERT_TRUE(UserData::shared().save());
    restart();
    EXPECT_EQ(achievements().info("kill 100 enemies").progress, 40);
    EXPECT_EQ(achievements().info("builder").progress, 1);
    // Event and target are defined in the catalogue file; the progress is what the record has to
    // bring back.
    EXPECT_EQ(achievements().info("builder").event, "build_tower");
    EXPECT_EQ(achievements().info("builder").target, 3);
}

TEST_F(AchievementsTest, NamesAreListedAndUnknownOnesAreEmpty)
{
    // The set starts with an entry of its own to show that fetch adds names and does not clear
    // what the caller passed in.
    std::set<std::string> names{"kept"};
    achievements().fetch(names);
    EXPECT_EQ(names, (std::set<std::string>{"architect", "builder", "free", "kill 100 enemies", "kept"}));
    Achievements::Info unknown = achievements().info("nobody");
    EXPECT_EQ(unknown.event, "");
    EXPECT_EQ(unknown.target, 0);
    EXPECT_EQ(unknown.progress, 0);
}

TEST_F(AchievementsTest, EntriesWithoutNameOrListedTwiceAreReported)
{
    // Replaces the file from SetUp. This works because the catalogue is read on first use, so
    // achievements() must not be called before this line.
    writeResource("ini/achievements.xml", R"(<achievements>
        <a event="build_tower" value="3"/>
        <a name="builder" event="build_tower" value="3"/>
        <a name="builder" event="sell_tower" value="1"/>
    </achievements>)");
    LogCapture log;
    std::set<std::string> names;
    achievements().fetch(names);
    EXPECT_EQ(names, std::set<std::string>{"builder"});
    // The first entry of a name wins: the event stays "build_tower" and the second entry's
    // "sell_tower" is dropped.
    EXPECT_EQ(achievements().info("builder").event, "build_tower");
    EXPECT_TRUE(log.contains("has no name"));
    EXPECT_TRUE(log.contains("[builder] is listed twice"));
}

}  // namespace
}  // namespace td::test
