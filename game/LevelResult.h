#pragma once
// The outcome of a battle in the player record: the stars the lives left are worth, and what a win
// writes (the level passed, its stars, the first-win and three-star achievements).
#include <array>

#include "game/GameMode.h"

namespace LevelResult
{
// 0 after a loss (no life left); else 1, 2 or 3 by the lives each star needs (each threshold tested
// on its own, the last that holds wins), 0 when even the first is not reached.
int stars(int lives, const std::array<int, 3>& thresholds);
// The level passed with the stars (not in the duel), and the achievements of a first win and of
// three stars, each once per level and mode kind.
void recordWin(int levelIndex, GameMode mode, int stars);
}  // namespace LevelResult
