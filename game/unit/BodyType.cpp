/*
 * Picks the body type by one exact, case-sensitive text comparison.
 */
#include "game/unit/BodyType.h"

BodyType strToBodyType(const std::string& text)
{
    return text == "meat" ? BodyType::meat : BodyType::equipment;
}
