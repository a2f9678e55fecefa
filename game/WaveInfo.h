#pragma once
// One wave: its creeps in spawn order, held in six parallel lists.
#include <string>
#include <vector>

#include "game/unit/RouteSubType.h"
#include "game/unit/UnitLayer.h"

struct WaveInfo
{
    std::vector<std::string> creeps;
    // Seconds to wait before spawning the creep.
    std::vector<float> delays;
    // The bounty paid when the creep is killed.
    std::vector<unsigned> scores;
    std::vector<RouteSubType> routeSubTypes;
    std::vector<unsigned> routeIndices;
    // Health multipliers.
    std::vector<float> healthRates;
    // From the wave's "routetype"; the battle does not use it.
    unsigned layer = kUnitLayerEarth;
    // Position among the loaded waves; -1 before loading.
    int index = -1;
    // Seconds of the pause announced before the wave.
    float predelay = 0;

    // True while creeps are left to spawn.
    bool valid() const { return !delays.empty(); }
    size_t size() const { return delays.size(); }
    void push(const std::string& name, float delay, unsigned score, RouteSubType subType, unsigned routeIndex,
              float healthRate);
    // Appends the creep at position i of the other wave.
    void pushFrom(const WaveInfo& other, size_t i);
    // Removes the first creep.
    void pop();
    // Removes every creep; layer, index and predelay stay.
    void clearCreeps();
};
