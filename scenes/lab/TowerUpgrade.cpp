/*
 * Decides whether a tower can be raised or bought and carries out the payment. All state lives in
 * the player record, the score counter and the tower catalogue; the class itself holds none, so
 * each answer is current at the time of the call. check() gives the first obstacle, upgrade() and
 * buy() hand the change to purchase() as the thing being paid for, and reason() turns a refusal
 * into a text id. Sounds, achievement and report come only after a successful payment.
 */
#include "scenes/lab/TowerUpgrade.h"

#include "game/tower.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Conversions.h"
#include "ml/Resources.h"
#include "platform/PlatformServices.h"
#include "support/Achievements.h"
#include "support/LaboratoryLevel.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"
#include "support/Wallet.h"

int TowerUpgrade::level(const std::string& tower)
{
    return UserData::shared().tower_upgradeLevel(tower);
}

int TowerUpgrade::nextPrice(const std::string& tower)
{
    // The catalogue is asked for the level to be reached: a tower at level 2 is priced by its
    // entry for level 3.
    return static_cast<int>(mlTowersInfo::shared().getCostLab(tower, static_cast<unsigned>(level(tower) + 1)));
}

bool TowerUpgrade::isMaximum(const std::string& tower)
{
    return level(tower) >= kMaxLaboratoryLevel;
}

bool TowerUpgrade::isBought(const std::string& tower)
{
    return mlTowersInfo::shared().get_purchased(tower);
}

int TowerUpgrade::levelsToUnlock(const std::string& tower)
{
    const mlTowersInfo::towerInfo* info = mlTowersInfo::shared().info(tower);
    // A tower unknown to the catalogue counts as needing no passed levels.
    return info ? info->minLevel : 0;
}

TowerUpgrade::Result TowerUpgrade::check(const std::string& tower, bool gold)
{
    // The order decides which reason the player sees: a locked tower that is also not bought
    // reports locked, and gold is looked at last.
    if (isLocked(tower))
        return Result::locked;
    if (!isBought(tower))
        return Result::notBought;
    // The catalogue prices a level past the last at 999: there is nothing to pay for.
    if (isMaximum(tower))
        return Result::maximum;
    if (gold && ScoreCounter::shared().getMoney(kMoneyGold) < nextPrice(tower))
        return Result::noGold;
    return Result::done;
}

TowerUpgrade::Result TowerUpgrade::upgrade(const std::string& tower, const std::string& where)
{
    // Gold is left out here because purchase() below settles that, and its failure is reported as
    // noGold.
    const Result blocked = check(tower, false);
    if (blocked != Result::done)
        return blocked;
    // Taken before paying, since the purchase changes what level() returns; the report below then
    // names the level reached.
    const int next = nextLaboratoryLevel(level(tower));
    if (!purchase(kMoneyGold, nextPrice(tower), where, [&] { UserData::shared().tower_upgradeLevel(tower, next); }))
        return Result::noGold;
    Achievements::shared().process("lab_buyupgrade", 1);
    saveRecord();
    AudioEngine::shared().playEffect(kSoundLabUpgrade, false, 0.f);
    platform::PlatformServices::shared().logEvent("LaboratoryUpgrade", {{"tower", tower}, {"level", toStr(next)}});
    return Result::done;
}

TowerUpgrade::Result TowerUpgrade::buy(const std::string& tower)
{
    // Tested first, so a tower already owned is never paid for twice.
    if (isBought(tower))
        return Result::bought;
    if (isLocked(tower))
        return Result::locked;
    const int price = mlTowersInfo::shared().get_coin_price(tower);
    if (!purchase(kMoneyGold, price, "laboratory", [&] { mlTowersInfo::shared().set_purchased(tower); }))
        return Result::noGold;
    AudioEngine::shared().playEffect(kSoundShopPurchase, false, 0.f);
    return Result::done;
}

const char* TowerUpgrade::reason(Result result)
{
    switch (result)
    {
    case Result::locked:
        return "lab_locked";
    case Result::notBought:
        return "lab_buy_first";
    case Result::bought:
        return "lab_already_bought";
    case Result::maximum:
        return "lab_max_level";
    case Result::noGold:
        return "not_enough_gold";
    case Result::done:
        // Success has no message and leaves the switch for the empty id below.
        break;
    }
    return "";
}
