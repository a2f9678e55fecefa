/*
 * Turns a lane name into its RouteSubType by exact match; other text gives random.
 */
#include "game/unit/RouteSubType.h"

RouteSubType strToRouteSubType(const std::string& text)
{
    if (text == "main")
        return RouteSubType::main;
    if (text == "left")
        return RouteSubType::left;
    if (text == "right")
        return RouteSubType::right;
    return RouteSubType::random;
}
