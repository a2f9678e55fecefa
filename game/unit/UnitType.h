#pragma once
// What a unit is, as unit files name it in "unittype".
#include <string>

enum class UnitType
{
    creep = 0,
    tower = 1,
    desant = 2,
    hero = 3,
    airbomb = 4,
    unstoppable = 5,
    other = 6,
};

// "creep", "tower", "desant", "hero", "airbomb", "unstoppable", "other"; any other text is other.
UnitType strToUnitType(const std::string& text);
// The text form; airbomb and values outside the enumeration have none (empty).
std::string unitTypeToStr(UnitType type);
