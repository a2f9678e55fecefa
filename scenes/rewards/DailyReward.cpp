#include "scenes/rewards/DailyReward.h"

#include <algorithm>
#include <ctime>

#include "engine/base/Log.h"
#include "ml/loadxml/XmlDocument.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "support/WallClock.h"
#include "support/Wallet.h"

namespace
{
const char* const kComboKey = "GameOpenComboCount";
const char* const kLastTimeKey = "GameOpenLastTime";
const int64_t kDay = 86400;

struct Day
{
    int year = 0;
    int yday = 0;
    bool operator==(const Day& other) const { return year == other.year && yday == other.yday; }
};

Day localDay(int64_t seconds)
{
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    localtime_r(&time, &parts);
    return Day{parts.tm_year + 1900, parts.tm_yday};
}

int64_t now()
{
    return WallClock::shared().now();
}

DailyReward::Duration split(int64_t seconds)
{
    const int total = static_cast<int>(std::max<int64_t>(0, seconds));
    return DailyReward::Duration{total / 3600, total / 60 % 60, total % 60};
}
}  // namespace

DailyReward::DailyReward() = default;

DailyReward::~DailyReward() = default;

bool DailyReward::init()
{
    if (!MetaLayer::init())
        return false;
    pugi::xml_document doc;
    if (!xmlLoader::loadDocument(doc, kGiftList))
        return false;
    for (pugi::xml_node element : xmlLoader::rootElement(doc).child("gifts").children())
        if (element.type() == pugi::node_element)
            _gifts.push_back(Gift{typeOf(element.name()), element.attribute("count").as_int(0)});
    if (_gifts.empty())
    {
        engine::log("%s: no gifts; the daily reward is not shown", kGiftList);
        return false;
    }
    return true;
}

DailyReward::GiftType DailyReward::typeOf(const std::string& element)
{
    if (element == "gold")
        return kGold;
    if (element == "fuel")
        return kFuel;
    if (element == "ticket")
        return kTicket;
    for (int item = 1; item <= 5; ++item)
        if (element == "item" + std::to_string(item))
            return static_cast<GiftType>(kItem1 + item - 1);
    return kOther;
}

int DailyReward::itemIndexOf(int type)
{
    return type >= kItem1 ? type - kItem1 + 1 : 0;
}

int64_t DailyReward::getLastGiftTime()
{
    return static_cast<int64_t>(UserData::shared().get(kLastTimeKey, uint64_t(0)));
}

// Never taken: neither today nor yesterday.
bool DailyReward::isGiftedToday()
{
    const int64_t last = getLastGiftTime();
    return last > 0 && localDay(last) == localDay(now());
}

bool DailyReward::isGiftedYesterday()
{
    const int64_t last = getLastGiftTime();
    return last > 0 && localDay(last) == localDay(now() - kDay);
}

bool DailyReward::isGifted24hPassed()
{
    return getLastGiftTime() + kDay < now();
}

DailyReward::Duration DailyReward::getTimeToNight()
{
    const WallClock::LocalTime time = WallClock::shared().localTime();
    return Duration{23 - time.hour, 59 - time.min, 59 - std::min(time.sec, 59)};
}

DailyReward::Duration DailyReward::getTimeToNext24hGift()
{
    return split(getLastGiftTime() + kDay - now());
}

int DailyReward::getComboCount()
{
    return UserData::shared().get(kComboKey, 0);
}

void DailyReward::incComboCount()
{
    UserData::shared().write(kComboKey, getComboCount() + 1);
    saveRecord();
}

void DailyReward::resetComboCount()
{
    UserData::shared().write(kComboKey, 0);
    saveRecord();
}

void DailyReward::generateGift()
{
    _combo = getComboCount();
    _gift = _gifts[static_cast<size_t>(std::clamp<int>(_combo, 0, static_cast<int>(_gifts.size()) - 1))];
}

bool DailyReward::giveGift()
{
    // A second window of the same day (or a second tap) gives nothing more.
    if (isGiftedToday())
        return false;
    UserData& record = UserData::shared();
    record.write(kLastTimeKey, static_cast<uint64_t>(now()));
    record.write(kComboKey, _combo);
    ScoreCounter& money = ScoreCounter::shared();
    if (_gift.type == kGold)
        money.addMoney(kMoneyGold, _gift.count, true);
    else if (_gift.type == kFuel)
        money.addMoney(kMoneyFuel, _gift.count, true);
    else if (_gift.type == kTicket)
        money.addMoney(kMoneyTickets, _gift.count, true);
    else if (_gift.type >= kItem1)
        record.bonusitem_add(itemIndexOf(_gift.type), _gift.count);
    saveRecord();
    return true;
}
