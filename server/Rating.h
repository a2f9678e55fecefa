#pragma once
// The rating change of one duel: an Elo step with factor 32, scores never below zero.
#include <cstdint>

namespace duel
{
class Rating
{
public:
    static constexpr double kFactor = 32.0;

    // Points the winner gains and the loser gives up (at least 1, at most the factor), halved for each of
    // `repeats` earlier results between the same two players (so down to 0).
    static int64_t step(int64_t winnerScore, int64_t loserScore, int64_t repeats = 0);
};
}  // namespace duel
