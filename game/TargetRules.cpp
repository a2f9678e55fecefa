/*
 * Holds the separate yes-or-no tests for a target and chains them in available(), where the first
 * failure ends the check. The tests keep no state and read only the units, the map size and the
 * range given to them.
 */
#include "game/TargetRules.h"

#include <algorithm>
#include <cmath>

#include "game/EllipseRange.h"
#include "game/unit/Unit.h"
#include "ml/Geometry.h"

namespace
{
// On a map 1000 wide this admits x above 30 and below 970; a map 60 wide or less admits no target.
const float kMapMargin = 30;
}  // namespace

namespace TargetRules
{

bool byLayer(const Unit& target, const Unit& shooter)
{
    // Both values are bit masks: one shared bit is enough, and a shooter with mask 0 can attack
    // nothing.
    return (target.getUnitLayer() & shooter.getAllowTargets()) != 0;
}

bool byArea(const Unit& target, const engine::Size& map)
{
    const engine::Point& p = target.getPosition();
    return kMapMargin < p.x && p.x < map.width - kMapMargin && kMapMargin < p.y &&
           p.y < map.height - kMapMargin;
}

bool byKind(const Unit& target, const Unit& shooter)
{
    const UnitType type = target.getType();
    switch (shooter.getType())
    {
        case UnitType::creep:
            return type == UnitType::desant || type == UnitType::hero;
        case UnitType::other:
            return type == UnitType::other;
        default:
            break;
    }
    // Reached by every shooter type but the two above, heroes and desants included.
    return type == UnitType::creep;
}

bool byRange(const Unit& target, const engine::Point& centre, float radius)
{
    return checkRadiusByEllipse(centre, target.getPosition(), radius);
}

bool bySector(const Unit& target, const Unit& shooter)
{
    if (!shooter.getDamageBySector())
        return true;
    float a = static_cast<float>(shooter.getDirection());
    float b = getDirectionByVector(target.getPosition() - shooter.getPosition());
    // Brings both angles to 0 or above before they are compared.
    while (a < 0)
        a += 360;
    while (b < 0)
        b += 360;
    // Directions meet again at 360: 350 and 5 are 15 apart.
    float difference = std::fmod(std::fabs(a - b), 360.f);
    // Takes the shorter way round: 350 and 5 differ by 345, and 360 - 345 gives 15. The allowed
    // angle counts to either side of the facing, so 30 covers an arc of 60.
    difference = std::min(difference, 360 - difference);
    return difference <= shooter.getDamageBySectorAngle();
}

bool available(const Unit* target, const Unit* shooter, const engine::Size& map)
{
    // The null checks must stay first, because everything after them dereferences the pointers.
    return target && shooter && target != shooter && target->getCurrentHealth() > 0 &&
           !target->isState(MachineUnit::state_enter) && byLayer(*target, *shooter) && byArea(*target, map) &&
           byKind(*target, *shooter) && byRange(*target, shooter->getPosition(), shooter->getRadius()) &&
           shooter->checkTargetByRadius(target);
}

}  // namespace TargetRules
