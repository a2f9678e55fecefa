#pragma once
// The laboratory's rules for one tower, the same on both laboratory screens: a tower at level 0 is locked
// (not enough levels passed), a tower with a gold price must be bought before it is raised or taken into
// battle, and level 5 is the last.
#include <string>

class TowerUpgrade
{
public:
    enum class Result
    {
        done,
        locked,
        notBought,
        bought,
        maximum,
        noGold,
    };

    static int level(const std::string& tower);
    // The gold price of the next laboratory level.
    static int nextPrice(const std::string& tower);
    static bool isLocked(const std::string& tower) { return level(tower) == 0; }
    static bool isMaximum(const std::string& tower);
    static bool isBought(const std::string& tower);
    // The passed levels that make the tower available.
    static int levelsToUnlock(const std::string& tower);

    // What keeps the tower from being raised now (done: nothing); with `gold` the price is checked too.
    static Result check(const std::string& tower, bool gold);
    // Raises the tower by one laboratory level for its price; `where` names the purchase. On success
    // the achievement, the sound and the analytics report follow.
    static Result upgrade(const std::string& tower, const std::string& where);
    // Buys a tower that has a gold price.
    static Result buy(const std::string& tower);
    // The language id that tells the player why.
    static const char* reason(Result result);
};
