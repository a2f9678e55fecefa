// Money kinds: changes, observers, storing, the amounts read at start and the spending reports.
#include <memory>
#include <string>
#include <vector>

#include "ml/Config.h"
#include "platform/DesktopPlatform.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/player_record/RecordTest.h"

namespace td::test
{
namespace
{

class ScoreCounterTest : public RecordTest
{
protected:
    ScoreCounter& counter() { return ScoreCounter::shared(); }
    UserData& record() { return UserData::shared(); }
    platform::DesktopPlatform& platformCalls()
    {
        // Installed on first use and only once per test. PlatformServices takes ownership, so the
        // raw pointer is read before the move and stays valid until tear-down installs nothing in
        // its place.
        if (!_platform)
        {
            auto installed = std::make_unique<platform::DesktopPlatform>();
            _platform = installed.get();
            platform::PlatformServices::install(std::move(installed));
        }
        return *_platform;
    }

private:
    platform::DesktopPlatform* _platform = nullptr;
};

// Observers belong to one kind and get the resulting amount, not the difference: 0 + 100, 100 -
// 30, then 5. The ticket change must not appear in the list.
TEST_F(ScoreCounterTest, ChangesTellTheKindsObserversTheNewAmount)
{
    std::vector<int> seen;
    counter().observer(kMoneyGold).add(1, [&](int amount) { seen.push_back(amount); });
    EXPECT_EQ(counter().getMoney(kMoneyGold), 0);
    counter().addMoney(kMoneyGold, 100, false);
    counter().subMoney(kMoneyGold, 30, false);
    counter().setMoney(kMoneyGold, 5, false);
    counter().addMoney(kMoneyTickets, 1, false);
    EXPECT_EQ(seen, (std::vector<int>{100, 70, 5}));
    EXPECT_EQ(counter().getMoney(kMoneyGold), 5);
}

// The last argument decides whether the amount goes into the record under "scores_" and the kind's
// number. Gold is written, gears stay in memory, and the file is left to whoever saves the record.
TEST_F(ScoreCounterTest, StoringWritesTheAmountButDoesNotSave)
{
    counter().addMoney(kMoneyGold, 40, true);
    counter().addMoney(kMoneyGear, 300, false);
    EXPECT_EQ(record().get("scores_1", 0), 40);
    EXPECT_FALSE(record().isExist("scores_0"));
    EXPECT_FALSE(fileExists("xmlfile_pugi.xml"));
}

TEST_F(ScoreCounterTest, StartTakesPositiveStoredAmountsOfKindsZeroToSix)
{
    // The counter reads the record when it is created, so these writes come before the first
    // counter() call.
    record().write("scores_1", 250);
    record().write("scores_3", -4);
    record().write("scores_6", 7);
    record().write("scores_7", 900);
    EXPECT_EQ(counter().getMoney(kMoneyGold), 250);
    EXPECT_EQ(counter().getMoney(kMoneyFuel), 0);
    EXPECT_EQ(counter().getMoney(kMoneyTickets), 7);
    EXPECT_EQ(counter().getMoney(kMoneyScore), 0);
}

TEST_F(ScoreCounterTest, AmountsSaturateInsteadOfWrapping)
{
    // 2147483000 + 1000 is 353 above the largest int, so the sum stops at 2147483647; the
    // subtraction below stops at the smallest int in the same way.
    counter().setMoney(kMoneyGold, 2147483000, true);
    counter().addMoney(kMoneyGold, 1000, true);
    EXPECT_EQ(counter().getMoney(kMoneyGold), 2147483647);
    counter().setMoney(kMoneyGold, -2147483000, false);
    counter().subMoney(kMoneyGold, 1000, false);
    EXPECT_EQ(counter().getMoney(kMoneyGold), -2147483647 - 1);
}

TEST_F(ScoreCounterTest, ChangeMadeByAnObserverIsTheStoredOne)
{
    // As the fuel refill does: the countdown's observer moves the countdown on again.
    counter()
        .observer(kMoneyFuelCountdown)
        .add(1,
             [&](int amount)
             {
                 // The inner call notifies this observer again with 60, which fails the test and
                 // ends the recursion. When the outer call resumes, it must not store its own 0
                 // over the 60.
                 if (amount < 1)
                     counter().setMoney(kMoneyFuelCountdown, 60, true);
             });
    counter().setMoney(kMoneyFuelCountdown, 0, true);
    EXPECT_EQ(counter().getMoney(kMoneyFuelCountdown), 60);
    EXPECT_EQ(record().get("scores_4", 0), 60);
}

// A report needs a reported kind, a non-empty place and useStatistic set to "yes"; each row
// without a report breaks one of these. The balance plays no part: gold starts at 0 and is still
// reported as 15 spent.
TEST_F(ScoreCounterTest, SpendingIsReportedForGoldTicketsAndGearsOnly)
{
    struct Case
    {
        unsigned kind;
        const char* where;
        const char* statistic;
        const char* expected;  // "" for no report
    };
    const Case cases[] = {
        {kMoneyGold, "level_pay", "yes", "logEvent SpentGold count=15 where=level_pay"},
        {kMoneyTickets, "roulete", "yes", "logEvent SpentTickets count=15 where=roulete"},
        {kMoneyGear, "game:buildtower:cannon", "yes",
         "logEvent SpentGears count=15 where=game:buildtower:cannon"},
        {kMoneyLives, "game:playerdamage", "yes", ""},
        {kMoneyFuel, "level_pay", "yes", ""},
        {kMoneyGold, "", "yes", ""},
        {kMoneyGold, "level_pay", "no", ""},
    };
    for (const Case& c : cases)
    {
        Config::shared()["useStatistic"] = c.statistic;
        // The platform object is shared by the rows, so earlier calls are dropped before each
        // comparison.
        platformCalls().clearCalls();
        counter().subMoney(c.kind, 15, false, c.where);
        std::vector<std::string> expected;
        if (*c.expected)
            expected.push_back(c.expected);
        EXPECT_EQ(platformCalls().calls(), expected) << "kind " << c.kind << " where [" << c.where << "]";
    }
}

}  // namespace
}  // namespace td::test
