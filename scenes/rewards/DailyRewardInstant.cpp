#include "scenes/rewards/DailyRewardInstant.h"

#include "engine/base/Random.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Conversions.h"
#include "ml/MenuItem.h"
#include "ml/Resources.h"
#include "ml/loadxml/Macros.h"
#include "support/WallClock.h"

namespace
{
// The language id of a gift type, which is also the stem of its picture.
std::string giftName(int type)
{
    switch (type)
    {
    case DailyReward::kGold:
        return "gold";
    case DailyReward::kFuel:
        return "fuel";
    case DailyReward::kTicket:
        return "ticket";
    default:
        return type >= DailyReward::kItem1 ? "item" + toStr(DailyReward::itemIndexOf(type)) : "gift";
    }
}

std::string twoDigits(int value)
{
    return (value < 10 ? "0" : "") + toStr(value);
}
}  // namespace

DailyRewardInstant::DailyRewardInstant() = default;

DailyRewardInstant::~DailyRewardInstant() = default;

bool DailyRewardInstant::init()
{
    if (!DailyReward::init())
        return false;
    _takenAlready = isGiftedToday();
    generateGift();
    const Duration next = getTimeToNight();
    xmlLoader::macros::Temporal::Pairs macros = {
        {"win_type", giftName(_gift.type)},
        {"win_count", toStr(_gift.count)},
        {"taken_today", toStr<bool>(_takenAlready)},
        {"not_taken_today", toStr<bool>(!_takenAlready)},
        {"button_text", _takenAlready ? "close" : "get_reward"},
        {"next_gift_in", toStr(next.hours) + ":" + twoDigits(next.minutes) + ":" + twoDigits(next.seconds)},
    };
    for (int box = 1; box <= kBoxes; ++box)
    {
        const bool exists = box <= static_cast<int>(_gifts.size());
        const Gift gift = exists ? _gifts[static_cast<size_t>(box - 1)] : Gift{};
        const std::string prefix = "box" + toStr(box);
        macros.emplace_back(prefix + "_active", toStr<bool>(box - 1 <= _combo));
        macros.emplace_back(prefix + "_inactive", toStr<bool>(box - 1 > _combo));
        macros.emplace_back(prefix + "_today", toStr<bool>(box - 1 == _combo && !_takenAlready));
        macros.emplace_back(prefix + "_type", giftName(gift.type));
        macros.emplace_back(prefix + "_count", toStr(gift.count));
    }
    {
        xmlLoader::macros::Temporal set(macros);
        load(kDescription);
    }
    if (mlMenuItem* close = buttonAt("bg/menu/close"))
        close->setCallback([this](engine::Ref* sender) { cb_close(sender); });
    setDisapparanceOnBackButton();
    playIntro();
    return true;
}

void DailyRewardInstant::generateGift()
{
    if (_takenAlready)
    {
        _combo = getComboCount();
        DailyReward::generateGift();
        return;
    }
    // Stored when the gift is taken, so that opening the window twice counts the day once.
    _combo = isGiftedYesterday() ? getComboCount() + 1 : 0;
    if (_combo < static_cast<int>(_gifts.size()))
    {
        _gift = _gifts[static_cast<size_t>(_combo)];
        return;
    }
    engine::Random48 random(WallClock::shared().now());
    _gift = _gifts[static_cast<size_t>(random.next31()) % _gifts.size()];
}

void DailyRewardInstant::playIntro()
{
    AudioEngine::shared().playEffect(kSoundShopShow, false, 0.f);
    runEvent("intro");
}

void DailyRewardInstant::playOutro()
{
    runEvent("outro");
}

void DailyRewardInstant::cb_close(engine::Ref*)
{
    disappearance();
}

void DailyRewardInstant::disappearance()
{
    if (isClosing())
        return;
    playOutro();
    if (!_takenAlready && giveGift())
        AudioEngine::shared().playEffect(kSoundTada, false, 0.f);
    MetaLayer::disappearance();
}
