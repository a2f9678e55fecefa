// The game's own fuel, achievement and bonus item catalogues.
#include <set>
#include <string>

#include "engine/files/FileUtils.h"
#include "support/Achievements.h"
#include "support/ScoreByTime.h"
#include "support/UserData.h"
#include "tests/player_record/RecordTest.h"

namespace td::test
{
namespace
{

class CataloguesTest : public RecordTest
{
protected:
    // The root path is changed after the base class has set up its own, so the catalogues are read
    // from the game's resource folder.
    void SetUp() override
    {
        RecordTest::SetUp();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(std::string(TD_RESOURCES) + "/");
    }
};

TEST_F(CataloguesTest, LoadWithoutAWarning)
{
    // Capturing starts before the first use of the catalogues, because they are loaded on demand
    // and a warning could come from any of the calls below.
    LogCapture log;
    ScoreByTime& fuel = ScoreByTime::shared();
    EXPECT_GT(fuel.max_fuel(), 0);
    EXPECT_GE(fuel.delay(), 1);
    std::set<std::string> names;
    Achievements::shared().fetch(names);
    EXPECT_GE(names.size(), 10u);
    for (const std::string& name : names)
    {
        EXPECT_FALSE(Achievements::shared().info(name).event.empty()) << name;
        EXPECT_GT(Achievements::shared().info(name).target, 0) << name;
    }
    UserData::shared().checkDefaultBonusesItems();
    // The default passed is true, so false can only come from a value stored in the record.
    EXPECT_FALSE(UserData::shared().get("bonusitemdefaultgetted", true));
    EXPECT_GT(UserData::shared().bonusitem_count(1), 0);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}  // namespace
}  // namespace td::test
