#pragma once
// One thing the player did in a battle, with the board step it was done at (before that step ran):
// building, upgrading, selling, digging, a skill, a bonus item, a hero order, an early wave call, and
// the developer's changes of money and lives (the automatic player's start money and immortality).
#include <cstdint>
#include <string>

#include "engine/base/Types.h"

struct BattleAction
{
    enum class Kind
    {
        build,
        upgrade,
        sell,
        dig,
        skill,
        bonus,
        hero,
        wave,
        money,
        lives,
    };

    uint64_t step = 0;
    Kind kind = Kind::wave;
    // The tower (build), the skill unit (skill) or the bonus item (bonus).
    std::string name;
    // The tower place (build, dig), the tower (upgrade, sell), where a skill or item goes, where a hero
    // walks to.
    engine::Point point;
    // The hero's index (hero), the number of units (skill), money added (money), lives set (lives),
    // 1 for an upgrade past the laboratory's limit (upgrade).
    int number = 0;
    // Seconds the skill's units live.
    float lifetime = 0;

    bool operator==(const BattleAction& other) const = default;
};

// The word of a kind in a record ("build", "upgrade", ...).
const char* battleActionWord(BattleAction::Kind kind);
// False when the word names no kind.
bool battleActionKind(const std::string& word, BattleAction::Kind& kind);
