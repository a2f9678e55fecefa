/*
 * Moves money through the shared ScoreCounter and then asks for a save of the record, so that
 * several payments in one frame cost one write. payMoney() is a purchase that gives nothing.
 */
#include "support/Wallet.h"

#include "engine/base/Log.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

bool purchase(unsigned kind, int price, const std::string& where, const std::function<void()>& give)
{
    if (price < 0)
    {
        engine::log("purchase: a price of %d for [%s] is refused", price, where.c_str());
        return false;
    }
    ScoreCounter& counter = ScoreCounter::shared();
    if (counter.getMoney(kind) < price)
        return false;
    // Given before the price is taken: should give() throw, the player keeps the money.
    give();
    counter.subMoney(kind, price, true, where);
    saveRecord();
    return true;
}

bool payMoney(unsigned kind, int price, const std::string& where)
{
    return purchase(kind, price, where, [] {});
}

void earnMoney(unsigned kind, int amount)
{
    if (amount < 0)
    {
        engine::log("earnMoney: a negative amount %d is not earned", amount);
        return;
    }
    ScoreCounter::shared().addMoney(kind, amount, true);
    saveRecord();
}

void saveRecord()
{
    UserData::shared().requestSave();
}
