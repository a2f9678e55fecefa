#pragma once
// The routes element of a level file.
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/TripleRoute.h"

// One route per child element (its name is free), in the order of their "name" indices; a second
// route with an index already used is left out. A missing element, malformed numbers and routes that
// no unit could walk are logged with the file name.
std::vector<TripleRoute> readRoutes(const pugi::xml_node& routes, const std::string& file);
