/*
 * Computes how many points one duel moves from loser to winner.
 */
#include "server/Rating.h"

#include <algorithm>
#include <cmath>

namespace duel
{
int64_t Rating::step(int64_t winnerScore, int64_t loserScore, int64_t repeats)
{
    double expected = 1.0 / (1.0 + std::pow(10.0, double(loserScore - winnerScore) / 400.0));
    // Equal scores expect 0.5, so 16 points; two repeats leave 16 >> 2 = 4.
    auto points = static_cast<int64_t>(std::lround(kFactor * (1.0 - expected)));
    points = std::clamp<int64_t>(points, 1, static_cast<int64_t>(kFactor));
    return repeats >= 8 ? 0 : points >> repeats;
}
}  // namespace duel
