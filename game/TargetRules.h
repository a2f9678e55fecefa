#pragma once
// Who may attack whom: the admission tests of a target by layer, area, kind, range and sector.
#include "engine/base/Types.h"

class Unit;

namespace TargetRules
{
// The target is on a layer the shooter may attack.
bool byLayer(const Unit& target, const Unit& shooter);
// The target stands strictly inside the map shrunk by 30 on every side.
bool byArea(const Unit& target, const engine::Size& map);
// Creeps attack paratroopers and heroes, units of kind other attack others, everyone else attacks creeps.
bool byKind(const Unit& target, const Unit& shooter);
// The target stands within the range ellipse around the centre.
bool byRange(const Unit& target, const engine::Point& centre, float radius);
// A shooter that hits by sector reaches what lies within its sector angle of its facing (across 0
// as well); any other reaches every direction.
bool bySector(const Unit& target, const Unit& shooter);
// Every test in turn, after the target's own state: not the shooter, alive, past its entry.
bool available(const Unit* target, const Unit* shooter, const engine::Size& map);
}  // namespace TargetRules
