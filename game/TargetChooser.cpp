/*
 * Reassigns the targets of a whole unit list in one pass. refresh() has rebuild() sort the
 * possible targets into a creep grid and an index list, then runs choose() on each unit, which
 * draws on candidates(). Both containers hold positions in the units vector, not pointers, so they
 * fit only the list they were rebuilt from. Candidates are merely a preselection; the board's test
 * decides on each of them.
 */
#include "game/TargetChooser.h"

#include <algorithm>
#include <limits>

#include "game/EllipseRange.h"
#include "game/gameboard.h"

namespace
{
const float kCell = 64;
// Widens the box around a range so that rounding at its edge never leaves out a unit the ellipse test
// takes.
const float kSlack = 1;
}  // namespace

void TargetChooser::refresh(const GameBoard& board, const Units& units)
{
    rebuild(board, units);
    for (size_t i = 0; i < units.size(); ++i)
    {
        if (i + Unit::kPrefetchDistance < units.size())
            units[i + Unit::kPrefetchDistance]->prefetch();
        IntrusivePtr<Unit> shooter = units[i];
        choose(board, units, shooter);
    }
}

void TargetChooser::rebuild(const GameBoard& board, const Units& units)
{
    _creeps.reset(board.getBoardSize(), kCell);
    _others.clear();
    for (size_t i = 0; i < units.size(); ++i)
    {
        if (i + Unit::kPrefetchDistance < units.size())
            units[i + Unit::kPrefetchDistance]->prefetch();
        const Unit* unit = units[i];
        switch (unit->getType())
        {
            case UnitType::creep:
                // Dead creeps and creeps off the target area never pass the admission test.
                if (unit->getCurrentHealth() > 0 && board.checkTargetByArea(unit))
                    _creeps.insert(static_cast<uint32_t>(i), unit->getPosition());
                break;
            case UnitType::desant:
            case UnitType::hero:
            case UnitType::other:
                _others.push_back(static_cast<uint32_t>(i));
                break;
            // The remaining types enter neither container, so they are never offered as new
            // targets.
            default:
                break;
        }
    }
}

// The result refers to a member, and the next call for a shooter that searches the grid overwrites
// _found; use it up before asking again.
const std::vector<uint32_t>& TargetChooser::candidates(const Unit* shooter)
{
    if (shooter->getType() == UnitType::creep || shooter->getType() == UnitType::other)
        return _others;
    _found.clear();
    const engine::Point& centre = shooter->getPosition();
    const float across = shooter->getRadius() + kSlack;
    const float k = isometricValue();
    // The range is an ellipse whose vertical reach is the radius divided by k: with radius 100 and
    // a k of 2 the box extends 101 sideways but 51 up and down. A k not above 0 cannot be divided
    // by, so the box then spans the full height.
    const float upDown = k > 0 ? shooter->getRadius() / k + kSlack : std::numeric_limits<float>::max();
    _creeps.query(centre.x - across, centre.y - upDown, centre.x + across, centre.y + upDown, _found);
    return _found;
}

void TargetChooser::choose(const GameBoard& board, const Units& units, Unit* shooter)
{
    const unsigned wanted = shooter->getMaxTargets();
    Units targets;
    if (wanted > 0)
    {
        // Old targets are tested first and keep their places, so an earlier unit of the list that
        // comes into range does not displace them.
        for (const IntrusivePtr<Unit>& target : shooter->getTargets())
            if (board.checkAvailableTarget(target, shooter))
                targets.push_back(target);
    }
    if (targets.size() < wanted)
    {
        for (uint32_t index : candidates(shooter))
        {
            Unit* unit = units[index];
            // A kept target usually turns up among the candidates again and must not take a second
            // place.
            if (std::find(targets.begin(), targets.end(), unit) != targets.end())
                continue;
            if (board.checkAvailableTarget(unit, shooter))
                targets.push_back(unit);
            if (targets.size() >= wanted)
                break;
        }
    }
    // Called even with an empty list, so that targets which failed the test are let go.
    shooter->capture_targets(targets);
}
