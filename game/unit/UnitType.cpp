/*
 * Translates the names of unit types to values and back through one table, matching whole names
 * only.
 */
#include "game/unit/UnitType.h"

namespace
{
struct Name
{
    UnitType type;
    const char* text;
};

const Name kNames[] = {
    {UnitType::creep, "creep"}, {UnitType::tower, "tower"},     {UnitType::desant, "desant"},
    {UnitType::hero, "hero"},   {UnitType::airbomb, "airbomb"}, {UnitType::unstoppable, "unstoppable"},
    {UnitType::other, "other"},
};
}  // namespace

UnitType strToUnitType(const std::string& text)
{
    for (const Name& name : kNames)
        if (text == name.text)
            return name.type;
    return UnitType::other;
}

std::string unitTypeToStr(UnitType type)
{
    // The table holds airbomb for reading, so without this check the loop would return its name:
    // "airbomb" reads as UnitType::airbomb, but that type gives an empty text.
    if (type == UnitType::airbomb)
        return std::string();
    for (const Name& name : kNames)
        if (type == name.type)
            return name.text;
    return std::string();
}
