#pragma once
// The rating change of one duel: an Elo step with factor 32, scores never below zero.
#include <cstdint>

namespace duel
{
class Rating
{
public:
    static constexpr double kFactor = 32.0;

    // Points the winner gains and the loser gives up (at least 1, at most the factor).
    static int64_t step(int64_t winnerScore, int64_t loserScore);
};
}  // namespace duel
