#pragma once
// What a unit's body is made of, as unit files name it.
#include <string>

enum class BodyType
{
    equipment = 0,
    meat = 1,
};

// "equipment", "meat"; any other text is equipment.
BodyType strToBodyType(const std::string& text);
