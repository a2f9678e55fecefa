#pragma once
// The amounts of every money kind (in-battle money, gold, lives, fuel, stars, tickets, scores), with
// observers per kind. The persistent kinds are stored in the player record by the callers' choice.
#include <functional>
#include <map>
#include <string>

#include "ml/Observer.h"
#include "ml/Singlton.h"

enum MoneyKind : unsigned
{
    kMoneyGear = 0,
    kMoneyGold = 1,
    kMoneyLives = 2,
    kMoneyFuel = 3,
    kMoneyFuelCountdown = 4,
    kMoneyStars = 5,
    kMoneyTickets = 6,
    kMoneyScore = 7,
    kMoneyOpponentGear = 10,
    kMoneyOpponentLives = 11,
    kMoneyOpponentScore = 12,
};

class ScoreCounter : public Singlton<ScoreCounter>
{
public:
    using Observer = ObServer<ScoreCounter, std::function<void(int amount)>>;

    // Takes the stored amounts of kinds 0 to 6 from the player record.
    void onCreate() override;

    // 0 for a kind that never changed.
    int getMoney(unsigned kind) const;
    // `store`: also write the new amount to the record (saved later by the caller).
    void addMoney(unsigned kind, int amount, bool store);
    // With a non-empty `where`, gold, tickets and in-battle money spent are reported to analytics.
    void subMoney(unsigned kind, int amount, bool store, const std::string& where = std::string());
    // One change from the current amount to `value`.
    void setMoney(unsigned kind, int value, bool store);
    // Called with the new amount after every change of the kind.
    Observer& observer(unsigned kind) { return _observers[kind]; }

private:
    void change(unsigned kind, long long delta, bool store);
    static void reportSpending(unsigned kind, int amount, const std::string& where);

    std::map<unsigned, int> _amounts;
    std::map<unsigned, Observer> _observers;
};
