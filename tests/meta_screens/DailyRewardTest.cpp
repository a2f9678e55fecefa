// The daily reward with the record's clock set by the test: today's gift, the refusal of a second one the
// same day, the row of days, a missed day and a year later.
#include <gtest/gtest.h>

#include "ml/NodeHelpers.h"
#include "scenes/rewards/DailyRewardInstant.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "tests/meta_screens/MetaLaunch.h"

namespace td::test
{
namespace
{

class DailyRewardTest : public MetaLaunch
{
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        MetaLaunch::SetUp();
        ASSERT_TRUE(launchMeta());
        setGold(0);
        ScoreCounter::shared().setMoney(kMoneyFuel, 0, true);
    }

    // Opens the window and takes what it gives with its button; the window's gift.
    DailyReward::Gift take()
    {
        auto* daily = openScreenAs<DailyRewardInstant>("daily_reward");
        EXPECT_NE(daily, nullptr);
        if (!daily)
            return {};
        const DailyReward::Gift gift = daily->getGift();
        tapNode(daily, "bg/menu/close");
        step(kSettle);
        EXPECT_EQ(daily->getParent(), nullptr);
        return gift;
    }
    static int combo() { return UserData::shared().get("GameOpenComboCount", -1); }
};

TEST_F(DailyRewardTest, TodaysGiftIsTakenOnceAndKeptInTheRecord)
{
    EXPECT_FALSE(DailyReward::isGiftedToday());
    const DailyReward::Gift gift = take();
    EXPECT_EQ(gift.type, DailyReward::kGold);
    EXPECT_EQ(gift.count, 50);
    EXPECT_EQ(gold(), 50);
    EXPECT_TRUE(DailyReward::isGiftedToday());
    EXPECT_EQ(savedValue("GameOpenLastTime"), std::to_string(kNow));
    EXPECT_EQ(savedValue("scores_1"), "50");

    // Again today: the window says so and gives nothing.
    clock() += 3600;
    auto* again = openScreenAs<DailyRewardInstant>("daily_reward");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isTakenAlready());
    EXPECT_TRUE(getNodeByPath(again, "bg/taken")->isVisible());
    EXPECT_FALSE(getNodeByPath(again, "bg/win")->isVisible());
    tapNode(again, "bg/menu/close");
    step(kSettle);
    EXPECT_EQ(gold(), 50);
    EXPECT_EQ(combo(), 0);
}

TEST_F(DailyRewardTest, EachDayInARowBringsTheNextGiftAndAMissedDayStartsTheRowAgain)
{
    take();
    clock() += kDay;
    const DailyReward::Gift second = take();
    EXPECT_EQ(second.type, DailyReward::kFuel);
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyFuel), 5);
    EXPECT_EQ(combo(), 1);
    clock() += kDay;
    const DailyReward::Gift third = take();
    EXPECT_EQ(third.type, DailyReward::kItem1);
    EXPECT_EQ(UserData::shared().bonusitem_count(1), 1);
    EXPECT_EQ(combo(), 2);
    // Two days later: the row starts again with the first gift.
    clock() += 2 * kDay;
    EXPECT_FALSE(DailyReward::isGiftedYesterday());
    const DailyReward::Gift again = take();
    EXPECT_EQ(again.type, DailyReward::kGold);
    EXPECT_EQ(combo(), 0);
}

TEST_F(DailyRewardTest, AYearLaterOnTheSameDayOfTheYearIsNotToday)
{
    take();
    // 2024 is a leap year: 365 days later is 13 November 2024, day 317 of its year like 14 November 2023.
    clock() += 365 * kDay;
    EXPECT_FALSE(DailyReward::isGiftedToday());
    EXPECT_FALSE(DailyReward::isGiftedYesterday());
    const DailyReward::Gift gift = take();
    EXPECT_EQ(gift.type, DailyReward::kGold);
    EXPECT_EQ(gold(), 100);
    EXPECT_EQ(combo(), 0);
    // And a year and a day after a gift is not the day after it either.
    UserData::shared().write("GameOpenLastTime", static_cast<uint64_t>(kNow));
    clock() = kNow + 366 * kDay;
    EXPECT_FALSE(DailyReward::isGiftedYesterday());
}

TEST_F(DailyRewardTest, TwoWindowsOfOneDayGiveOneGiftAndCountTheDayOnce)
{
    take();
    clock() += kDay;
    IntrusivePtr<DailyRewardInstant> first = DailyRewardInstant::create();
    IntrusivePtr<DailyRewardInstant> second = DailyRewardInstant::create();
    ASSERT_TRUE(first && second);
    first->cb_close(nullptr);
    second->cb_close(nullptr);
    EXPECT_EQ(ScoreCounter::shared().getMoney(kMoneyFuel), 5);
    EXPECT_EQ(combo(), 1);
}

TEST_F(DailyRewardTest, PastTheListARandomGiftAndTheClocksOfTheWindow)
{
    UserData::shared().write("GameOpenComboCount", 6);
    UserData::shared().write("GameOpenLastTime", static_cast<uint64_t>(kNow - kDay));
    IntrusivePtr<DailyRewardInstant> daily = DailyRewardInstant::create();
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->getComboAfterGift(), 7);
    // The seventh entry is the last: the eighth day draws one of the seven.
    bool listed = false;
    for (const DailyReward::Gift& gift : daily->getGifts())
        listed |= gift.type == daily->getGift().type && gift.count == daily->getGift().count;
    EXPECT_TRUE(listed);
    EXPECT_TRUE(DailyReward::isGifted24hPassed() == false);
    clock() = kNow + 3600;
    const DailyReward::Duration next = DailyReward::getTimeToNext24hGift();
    EXPECT_EQ(next.hours, 0);
    EXPECT_EQ(next.minutes, 0);
    EXPECT_EQ(next.seconds, 0);
    EXPECT_TRUE(DailyReward::isGifted24hPassed());
    // 22:13:20 in UTC: 1 h 46 min 39 s to midnight.
    clock() = kNow;
    const DailyReward::Duration night = DailyReward::getTimeToNight();
    EXPECT_EQ(night.hours, 1);
    EXPECT_EQ(night.minutes, 46);
    EXPECT_EQ(night.seconds, 39);
}

TEST(DailyRewardGiftTypes, ByElementName)
{
    struct Case
    {
        const char* element;
        int type;
        int item;
    };
    const Case cases[] = {{"gold", 0, 0}, {"fuel", 1, 0}, {"ticket", 6, 0}, {"item1", 7, 1},
                          {"item5", 11, 5}, {"item6", 12, 6}, {"crystal", 12, 6}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(DailyReward::typeOf(c.element), c.type) << c.element;
        EXPECT_EQ(DailyReward::itemIndexOf(DailyReward::typeOf(c.element)), c.item) << c.element;
    }
}

}  // namespace
}  // namespace td::test
