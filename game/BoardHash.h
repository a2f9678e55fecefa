#pragma once
// A hash of the state of a battle, for comparing runs.
#include <cstdint>

class GameBoard;

// FNV-1a over the living and dying units (kind, name, level, state, position, health, route end),
// the money, lives and score, the waves and the finish values.
uint64_t hashBoard(const GameBoard& board);
