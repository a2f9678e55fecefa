#pragma once
// Which lane of a route a creep walks.
#include <string>

enum class RouteSubType : int
{
    random = -1,
    main = 0,
    left = 1,
    right = 2,
};

// "random" or "-1", "main", "left", "right"; any other text, the empty one too, is random.
RouteSubType strToRouteSubType(const std::string& text);
