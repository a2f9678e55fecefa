/*
 * Keeps an amount per money kind and sends each change through one private method, which limits
 * the value, writes it to the record if asked and then tells the kind's observers. Adding,
 * subtracting and setting differ only in the delta they compute.
 */
#include "support/ScoreCounter.h"

#include <algorithm>
#include <climits>

#include "ml/Config.h"
#include "ml/Conversions.h"
#include "platform/PlatformServices.h"
#include "support/UserData.h"

namespace
{

const unsigned kStoredKinds = 7;

std::string storeKey(unsigned kind)
{
    return "scores_" + toStr(kind);
}

}  // namespace

void ScoreCounter::onCreate()
{
    for (unsigned kind = 0; kind < kStoredKinds; ++kind)
    {
        int stored = UserData::shared().get(storeKey(kind), 0);
        // Not stored again, since the value has just come from the record. Zero and negative
        // entries are skipped and leave the kind at 0.
        if (stored > 0)
            change(kind, stored, false);
    }
}

int ScoreCounter::getMoney(unsigned kind) const
{
    auto found = _amounts.find(kind);
    return found == _amounts.end() ? 0 : found->second;
}

void ScoreCounter::addMoney(unsigned kind, int amount, bool store)
{
    change(kind, amount, store);
}

void ScoreCounter::subMoney(unsigned kind, int amount, bool store, const std::string& where)
{
    // Widened before negating, because -INT_MIN does not fit an int.
    change(kind, -static_cast<long long>(amount), store);
    if (!where.empty())
        reportSpending(kind, amount, where);
}

void ScoreCounter::setMoney(unsigned kind, int value, bool store)
{
    change(kind, static_cast<long long>(value) - getMoney(kind), store);
}

void ScoreCounter::change(unsigned kind, long long delta, bool store)
{
    int& amount = _amounts[kind];
    // Amounts from rewards and the record are data: an overflow saturates instead of wrapping.
    amount = static_cast<int>(std::clamp<long long>(amount + delta, INT_MIN, INT_MAX));
    // A copy, since an observer that changes the same kind would alter the map entry behind
    // `amount`.
    int now = amount;
    // Stored before the observers run: a change they make in turn must not be overwritten by this one.
    if (store)
        UserData::shared().write(storeKey(kind), now);
    // Observers are called even when the amount stayed the same, as when a value is set twice.
    observer(kind).pushevent(now);
}

void ScoreCounter::reportSpending(unsigned kind, int amount, const std::string& where)
{
    if (!Config::shared().get<bool>("useStatistic"))
        return;
    // Other kinds have no event name and are not reported.
    const char* name = kind == kMoneyGold      ? "SpentGold"
                       : kind == kMoneyTickets ? "SpentTickets"
                       : kind == kMoneyGear    ? "SpentGears"
                                               : nullptr;
    if (name)
        platform::PlatformServices::shared().logEvent(name, {{"where", where}, {"count", toStr(amount)}});
}
