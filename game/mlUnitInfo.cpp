/*
 * Reads the few attributes that other code needs of a unit straight from the unit's XML file. Both
 * info() and isUnitExist() load a name through fetch(), which opens the file, folds its templates
 * into the unit element and converts the attributes. _infos gets an entry for each name fetched,
 * readable or not, so neither of them reads a failed file twice. _found holds just the names whose
 * file opened, and isUnitExist() answers from it.
 */
#include "game/mlUnitInfo.h"

#include <set>

#include <pugixml.hpp>

#include "engine/files/FileUtils.h"
#include "game/CatalogueReader.h"
#include "game/unit/UnitLayer.h"

namespace
{

const char* const kUnitsDirectory = "ini/units/";

// Merges the template chain into the unit element: the unit's own attributes win, and a template's
// own "template" attribute continues the chain. A chain that comes back to a file it has passed stops.
void resolveTemplates(pugi::xml_node unit, const CatalogueReader& reader)
{
    // The unit's own file counts as passed from the start, so a template that names the unit
    // itself stops the chain at once.
    std::set<std::string> visited{reader.file()};
    while (pugi::xml_attribute link = unit.attribute("template"))
    {
        std::string path = link.value();
        // The link has to go before the copying below, which skips attributes the unit already
        // has. With A naming B and B naming C, the unit then takes over B's link to C and the loop
        // goes on.
        unit.remove_attribute(link);
        if (!visited.insert(path).second)
        {
            reader.warn("template", "the template chain comes back to [" + path + "]; it stops there");
            return;
        }
        pugi::xml_document templateDoc;
        pugi::xml_node templateUnit = CatalogueReader(path).open(templateDoc);
        for (pugi::xml_attribute attribute : templateUnit.attributes())
            if (!unit.attribute(attribute.name()))
                unit.append_attribute(attribute.name()) = attribute.value();
    }
}

}  // namespace

std::string mlUnitInfo::pathForUnit(const std::string& name)
{
    return kUnitsDirectory + name + ".xml";
}

const mlUnitInfo::Info& mlUnitInfo::info(const std::string& name)
{
    static const Info kEmpty;
    if (!_infos.count(name))
        fetch(name);
    auto found = _infos.find(name);
    return found == _infos.end() ? kEmpty : found->second;
}

bool mlUnitInfo::isUnitExist(const std::string& name)
{
    // Looking for the file first keeps a name without one from getting an entry in _infos here.
    if (!_infos.count(name) && engine::FileUtils::getInstance()->isFileExist(pathForUnit(name)))
        fetch(name);
    return _found.count(name) > 0;
}

void mlUnitInfo::fetch(const std::string& name)
{
    Info& info = _infos[name];
    info = Info();
    const CatalogueReader reader(pathForUnit(name));
    pugi::xml_document doc;
    pugi::xml_node unit = reader.open(doc);
    if (!unit)
        return;
    _found.insert(name);
    resolveTemplates(unit, reader);
    pugi::xml_node positive = unit.child("effects").child("positive");
    info.layer = strToUnitLayer(unit.attribute("unitlayer").value());
    // Without "unittype" the unit is what a unit is by default: a creep.
    if (pugi::xml_attribute type = unit.attribute("unittype"))
        info.type = strToUnitType(type.value());
    info.radius = reader.getFloat(unit, "radius", 0, "unit");
    info.velocity = reader.getFloat(unit, "velocity", 0, "unit");
    info.health = reader.getFloat(unit, "health", 0, "unit");
    info.damage = reader.getFloat(positive, "damage", 0, "effects/positive");
    info.armor = reader.getFloat(positive, "armor", 0, "effects/positive");
}
