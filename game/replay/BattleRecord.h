#pragma once
// What a player did in one battle, as a small versioned text file: the level, the mode, the board's
// random seed, then one line per action with the board step it was done at, then the steps the battle
// ran and the hash of its end state. Replays, duel bot scripts and a player's own battles use it.
//
//   battle-record 1
//   level 0
//   mode normal
//   seed 42
//   actions 2
//   0 money 0 0 110 0 -
//   90 build 200 300 0 0 machinegun
//   steps 40211
//   hash 9a3c0f6e12d4b871
//   end
//
// An action line: step, kind, x, y, number, lifetime, name ("-" when it has none).
#include <cstdint>
#include <string>
#include <vector>

#include "game/GameMode.h"
#include "game/replay/BattleAction.h"

struct BattleRecord
{
    static constexpr int kVersion = 1;

    int level = 0;
    GameMode mode = GameMode::normal;
    int64_t seed = 0;
    std::vector<BattleAction> actions;
    uint64_t steps = 0;
    uint64_t hash = 0;

    std::string toText() const;
    // False with the reason (and the line it is on) when the text is not a whole record of this
    // version; the record is then left as it was.
    static bool parse(const std::string& text, BattleRecord& record, std::string& error);
};

// The word of a mode ("normal", "hard", "survival", "multiplayer"); false when the word names none.
const char* gameModeWord(GameMode mode);
bool gameModeFromWord(const std::string& word, GameMode& mode);
