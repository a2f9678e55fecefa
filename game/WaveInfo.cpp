/*
 * Keeps a wave's creeps in six parallel lists, where the same position in each describes one
 * creep. Adding, removing and clearing touch all six together; changing one list alone would give
 * creeps the delay or route of another.
 */
#include "game/WaveInfo.h"

#include "engine/base/Assert.h"

void WaveInfo::push(const std::string& name, float delay, unsigned score, RouteSubType subType,
                    unsigned routeIndex, float healthRate)
{
    creeps.push_back(name);
    delays.push_back(delay);
    scores.push_back(score);
    routeSubTypes.push_back(subType);
    routeIndices.push_back(routeIndex);
    healthRates.push_back(healthRate);
}

// The position i must exist in the other wave; it is not checked here.
void WaveInfo::pushFrom(const WaveInfo& other, size_t i)
{
    push(other.creeps[i], other.delays[i], other.scores[i], other.routeSubTypes[i], other.routeIndices[i],
         other.healthRates[i]);
}

// Removes the creep at the front, so the next one's values become the fronts that the generator
// reads.
void WaveInfo::pop()
{
    TD_ASSERT(valid());
    creeps.erase(creeps.begin());
    delays.erase(delays.begin());
    scores.erase(scores.begin());
    routeSubTypes.erase(routeSubTypes.begin());
    routeIndices.erase(routeIndices.begin());
    healthRates.erase(healthRates.begin());
}

void WaveInfo::clearCreeps()
{
    creeps.clear();
    delays.clear();
    scores.clear();
    routeSubTypes.clear();
    routeIndices.clear();
    healthRates.clear();
}
