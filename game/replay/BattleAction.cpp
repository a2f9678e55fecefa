/*
 * Ties each kind of action to its word in one table, which both functions search, so a kind
 * written with battleActionWord reads back through battleActionKind as the same kind. A kind
 * without a row here would be written as an empty word.
 */
#include "game/replay/BattleAction.h"

namespace
{

struct KindWord
{
    BattleAction::Kind kind;
    const char* word;
};

const KindWord kWords[] = {
    {BattleAction::Kind::build, "build"}, {BattleAction::Kind::upgrade, "upgrade"},
    {BattleAction::Kind::sell, "sell"},   {BattleAction::Kind::dig, "dig"},
    {BattleAction::Kind::skill, "skill"}, {BattleAction::Kind::bonus, "bonus"},
    {BattleAction::Kind::hero, "hero"},   {BattleAction::Kind::wave, "wave"},
    {BattleAction::Kind::money, "money"}, {BattleAction::Kind::lives, "lives"},
};

}  // namespace

const char* battleActionWord(BattleAction::Kind kind)
{
    for (const KindWord& entry : kWords)
        if (entry.kind == kind)
            return entry.word;
    return "";
}

bool battleActionKind(const std::string& word, BattleAction::Kind& kind)
{
    for (const KindWord& entry : kWords)
        if (word == entry.word)
        {
            kind = entry.kind;
            return true;
        }
    // The caller's kind is left untouched for an unknown word.
    return false;
}
