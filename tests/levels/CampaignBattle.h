#pragma once
// A battle on one of the shipped levels, played headless: towers built by calls, frames stepped until
// the battle ends, and an account of every creep that appeared, kept beside the board, to check the
// end against the rules.
#include <set>
#include <string>
#include <vector>

#include "tests/battle/BattleTest.h"

namespace td::test
{

// A tower to build: its name and a point of its tower place.
struct Build
{
    const char* tower;
    engine::Point place;
};

// The towers the tests build on each campaign level (index as the level file's): few and weak enough
// that a level's normal mode is just won with them raised.
const std::vector<Build>& campaignTowers(int level);

class CampaignBattle : public BattleTest
{
protected:
    void SetUp() override;

    // Loads the shipped level and builds the towers, paying for each.
    void start(int level, GameMode mode, const std::vector<Build>& towers);
    // Frames of 1/60 s until the battle ends or `seconds` have passed. With `upgrade` each tower is
    // raised whenever the money allows (as a player whose laboratory allows it).
    void playToTheEnd(float seconds, bool upgrade = false);

    // What the creeps that appeared were worth: bounties of the killed ones, lives of the ones that got
    // through, and how many of each.
    struct Account
    {
        int creeps = 0;
        int killed = 0;
        int bounties = 0;
        int lifeCosts = 0;
    };
    Account account();
    // Every creep the level's waves of this mode bring, by the level file.
    int creepsInWaves();
    // Sizes of the waves as each one started.
    const std::vector<size_t>& startedWaveSizes() const { return _waveSizes; }
    std::vector<Unit*>& towers() { return _towers; }

private:
    void watch();

    std::set<IntrusivePtr<Unit>> _creeps;
    std::vector<Unit*> _towers;
    std::vector<size_t> _waveSizes;
    unsigned _wavesSeen = 0;
};

}  // namespace td::test
