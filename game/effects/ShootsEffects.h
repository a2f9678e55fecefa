#pragma once
// The visuals of hits, made from an effect description (a parameter collection whose "type" is
// "bullet", "laser", "lighting", "fire", "freezing", "ice" or "medic"). The game layer puts the nodes
// on the map, each keeping its own z order when that is not 0.
#include <string>
#include <vector>

#include "game/effects/ShootsEffectSprite.h"

class Unit;

using ShootsEffectNodes = std::vector<IntrusivePtr<ShootsEffectSprite>>;

// The visuals of a hit by the shooter on the target; none for an empty or unknown type, or where the
// target already wears the visual.
ShootsEffectNodes ShootsEffectsCreate(Unit* shooter, Unit* target, const std::string& description);
// Empties the records of worn visuals and ice pieces, forgets the kept frames and descriptions and
// starts the visuals' scatter afresh (the game layer calls it when it is cleared and destroyed).
void ShootsEffectsClear();
