#pragma once
// The board's choice of targets, every frame, for every unit in list order: a unit keeps the targets
// that stay valid and fills free places with the earliest valid units of the list. Creeps are found
// through a grid around the shooter's range instead of walking the whole list; the candidates are
// tested in list order, so the choice is the one a walk of the whole list makes.
#include <cstdint>
#include <vector>

#include "game/TargetGrid.h"
#include "ml/IntrusivePtr.h"

class GameBoard;
class Unit;

class TargetChooser
{
public:
    using Units = std::vector<IntrusivePtr<Unit>>;

    // Gives every unit of `units` its targets by the board's admission test.
    void refresh(const GameBoard& board, const Units& units);

private:
    void rebuild(const GameBoard& board, const Units& units);
    void choose(const GameBoard& board, const Units& units, Unit* shooter);
    // List positions of the units that may pass the shooter's admission test, ascending.
    const std::vector<uint32_t>& candidates(const Unit* shooter);

    TargetGrid _creeps;
    // Living heroes, paratroopers and units of type other, which creeps and others attack.
    std::vector<uint32_t> _others;
    std::vector<uint32_t> _found;
};
