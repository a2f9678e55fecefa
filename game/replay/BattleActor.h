#pragma once
// Does what a battle action says on a board, through the board's own player actions, and keeps each
// action that the board took in a record when one is given. The automatic player acts through it and a
// replay plays a record back through it, so both take the same path.
#include <vector>

#include "game/replay/BattleAction.h"

class GameBoard;

class BattleActor
{
public:
    explicit BattleActor(GameBoard& board, std::vector<BattleAction>* record = nullptr)
        : _board(board), _record(record)
    {
    }

    // Stamps the action with the board's step count and does it; false when the board refused it
    // (then nothing is recorded).
    bool perform(BattleAction action);
    GameBoard& board() const { return _board; }

private:
    bool apply(const BattleAction& action);
    bool moveHero(const BattleAction& action);

    GameBoard& _board;
    std::vector<BattleAction>* _record;
};
