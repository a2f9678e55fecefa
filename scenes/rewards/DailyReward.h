#pragma once
// The daily reward: one gift a day, taken from the list "ini/daily_reward/gifts.xml" by the number of
// days in a row the player has come for it ("GameOpenComboCount"; after the last entry a random one).
// The time of the last gift ("GameOpenLastTime", seconds since the epoch) is read with the record's
// clock (WallClock), in local time; days are told apart by year and day of the year.
#include <string>
#include <vector>

#include "ml/IntrusivePtr.h"
#include "scenes/meta/MetaLayer.h"

class DailyReward : public MetaLayer
{
public:
    // By the element name in the gift list: "gold" 0, "fuel" 1, "ticket" 6, "item1" … "item5" 7 … 11,
    // anything else 12 (bonus items of number 6).
    enum GiftType
    {
        kGold = 0,
        kFuel = 1,
        kTicket = 6,
        kItem1 = 7,
        kOther = 12,
    };
    struct Gift
    {
        int type = kOther;
        int count = 0;
    };
    struct Duration
    {
        int hours = 0;
        int minutes = 0;
        int seconds = 0;
    };

    static constexpr const char* kGiftList = "ini/daily_reward/gifts.xml";

    DailyReward();
    ~DailyReward() override;

    // Reads the gift list; false when it is missing or empty.
    bool init() override;
    // Gives the chosen gift, once a day: false when today's gift has been taken already.
    bool giveGift();
    static bool isGiftedToday();
    static bool isGiftedYesterday();
    static bool isGifted24hPassed();
    static Duration getTimeToNight();
    static Duration getTimeToNext24hGift();
    static int getComboCount();
    static void incComboCount();
    static void resetComboCount();
    static int64_t getLastGiftTime();
    static GiftType typeOf(const std::string& element);
    // The bonus item number of a gift type from 7 on; 0 below.
    static int itemIndexOf(int type);

    // Chooses today's gift.
    virtual void generateGift();
    const std::vector<Gift>& getGifts() const { return _gifts; }
    const Gift& getGift() const { return _gift; }
    // The combo count that giving today's gift stores.
    int getComboAfterGift() const { return _combo; }

protected:
    std::vector<Gift> _gifts;
    Gift _gift;
    int _combo = 0;
};
