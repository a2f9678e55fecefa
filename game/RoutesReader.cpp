/*
 * Builds the list of routes from a level's routes element, sorted by their number. Each route is
 * read with its layer, hero flag and three lines, and problems are reported through a
 * CatalogueReader under the route's own entry name. Faulty routes are kept with a warning; only
 * duplicates are dropped.
 */
#include "game/RoutesReader.h"

#include <map>

#include "game/CatalogueReader.h"
#include "ml/Conversions.h"

namespace
{

// Keeps the points in file order, which is the order along the line; a missing line gives an empty
// vector.
std::vector<engine::Point> readPoints(const pugi::xml_node& line, const CatalogueReader& reader,
                                      const std::string& entry)
{
    std::vector<engine::Point> points;
    for (pugi::xml_node point : line.children())
    {
        if (point.type() != pugi::node_element)
            continue;
        points.emplace_back(reader.getFloat(point, "x", 0, entry), reader.getFloat(point, "y", 0, entry));
    }
    return points;
}

unsigned readLayer(const pugi::xml_node& element, const CatalogueReader& reader, const std::string& entry)
{
    std::string text = element.attribute("type").value();
    unsigned layer = strToUnitLayer(text);
    // Turning the layer back into text shows whether the name was known: an unknown one does not
    // come back the same. A missing type is accepted without a warning.
    if (!text.empty() && unitLayerToStr(layer) != text)
        reader.warn(entry, "type [" + text + "] is not a unit layer; earth is used");
    return layer;
}

TripleRoute readRoute(const pugi::xml_node& element, const CatalogueReader& reader, const std::string& entry)
{
    TripleRoute route;
    route.type = readLayer(element, reader, entry);
    route.onlyforhero = strToBool(element.attribute("onlyforhero").value());
    route.main = readPoints(element.child("main"), reader, entry + "/main");
    route.left = readPoints(element.child("left"), reader, entry + "/left");
    route.right = readPoints(element.child("right"), reader, entry + "/right");
    if (route.main.size() < 2)
        reader.warn(entry, "the main line has fewer than two points; units cannot walk it");
    // Hero-only routes may lack side lanes without a warning.
    if (!route.onlyforhero && (route.left.empty() || route.right.empty()))
        reader.warn(entry, "a side lane has no points; its creeps walk the main line");
    return route;
}

}  // namespace

std::vector<TripleRoute> readRoutes(const pugi::xml_node& routes, const std::string& file)
{
    const CatalogueReader reader(file);
    std::vector<TripleRoute> result;
    if (!routes)
    {
        reader.warn("routes", "routesXml Node not found");
        return result;
    }
    // The map sorts by number and finds duplicates, of which the first in the file stays. Routes
    // named 5, 0 and 2 end at positions 0, 1 and 2 in the order 0, 2, 5, so position and name
    // agree only when the numbers run from 0 without gaps.
    std::map<int, TripleRoute> byIndex;
    for (pugi::xml_node element : routes.children())
    {
        if (element.type() != pugi::node_element)
            continue;
        int index = reader.getInt(element, "name", 0, "route");
        std::string entry = "route " + toStr(index);
        if (byIndex.count(index))
        {
            reader.warn(entry, "duplicate routes by index. index[" + toStr(index) + "]");
            continue;
        }
        byIndex[index] = readRoute(element, reader, entry);
    }
    for (auto& [index, route] : byIndex)
        result.push_back(std::move(route));
    return result;
}
