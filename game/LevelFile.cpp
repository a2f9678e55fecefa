/*
 * Turns one level's XML file into the values a battle starts from: parameters, the waves element,
 * tower places and event lists. open() comes first, because it stores the mode, the file name and
 * the map element that the readers work on. The mode picks element names through kParts, and the
 * file name goes into the log messages. Nodes handed out point into the document held by the
 * object, so they are good only while it lives and until the next open().
 */
#include "game/LevelFile.h"

#include "engine/base/Log.h"
#include "game/CatalogueReader.h"
#include "ml/Conversions.h"
#include "ml/Resources.h"
#include "ml/Split.h"
#include "ml/events/EventsList.h"
#include "ml/loadxml/XmlDocument.h"
#include "ml/loadxml/xmlLoader.h"

namespace
{

// The parts of the level file each mode reads; the duel plays by the normal ones.
struct ModeParts
{
    GameMode mode;
    const char* params;
    const char* waves;
};

// The normal row stays first, since partsOf falls back on the first row for a mode that has none.
const ModeParts kParts[] = {
    {GameMode::normal, "normal", "waves"},
    {GameMode::hard, "hard", "waves_hard"},
    {GameMode::survival, "survival", "waves_survival"},
    {GameMode::multiplayer, "normal", "waves"},
};

const ModeParts& partsOf(GameMode mode)
{
    for (const ModeParts& parts : kParts)
        if (parts.mode == mode)
            return parts;
    return kParts[0];
}

}  // namespace

const char* LevelFile::modeName(GameMode mode)
{
    // The duel shares the normal parameters, so partsOf alone would name it "normal".
    return mode == GameMode::multiplayer ? "multiplayer" : partsOf(mode).params;
}

std::string LevelFile::path(int levelIndex, GameMode mode)
{
    const std::string stem = mode == GameMode::multiplayer ? "online_" : "map";
    return kDirectoryToMaps + stem + toStr(levelIndex) + ".xml";
}

bool LevelFile::open(int levelIndex, GameMode mode)
{
    _mode = mode;
    _file = path(levelIndex, mode);
    // Clears the old handle before loading, so a failed load leaves a null map and not a node of
    // the document being replaced.
    _map = pugi::xml_node();
    if (xmlLoader::loadDocument(_doc, _file))
        _map = xmlLoader::rootElement(_doc);
    if (!_map)
        engine::log("cannot parce file [%s]", _file.c_str());
    return static_cast<bool>(_map);
}

pugi::xml_node LevelFile::paramsElement() const
{
    pugi::xml_node params = _map.child(partsOf(_mode).params);
    // A file without mode elements can thus keep startscore, healths and the stars directly on its
    // map element.
    return params ? params : _map;
}

pugi::xml_node LevelFile::wavesElement() const
{
    pugi::xml_node waves = _map.child(partsOf(_mode).waves);
    if (!waves)
        engine::log("%s: wavesXml Node not found", _file.c_str());
    return waves;
}

LevelFile::Params LevelFile::readParams() const
{
    const CatalogueReader reader(_file);
    const pugi::xml_node element = paramsElement();
    const std::string entry = element.name();
    Params params;
    params.startScore = reader.getInt(element, "startscore", 0, entry);
    params.healths = reader.getInt(element, "healths", 0, entry);
    params.stars[0] = reader.getInt(element, "star1", 0, entry);
    params.stars[1] = reader.getInt(element, "star2", 0, entry);
    params.stars[2] = reader.getInt(element, "star3", 0, entry);
    split(params.exclude, element.attribute("exclude").as_string(), ',');
    return params;
}

std::vector<TowerPlaseDef> LevelFile::readTowerPlaces() const
{
    std::vector<TowerPlaseDef> places;
    pugi::xml_node element = _map.child("towerplaces");
    if (!element)
    {
        engine::log("%s: placesXml Node not found", _file.c_str());
        return places;
    }
    const CatalogueReader reader(_file);
    for (pugi::xml_node place : element.children())
    {
        // Children can also be text or comments, which are not places.
        if (place.type() != pugi::node_element)
            continue;
        TowerPlaseDef definition;
        definition.position.x = reader.getFloat(place, "x", 0, "towerplaces");
        definition.position.y = reader.getFloat(place, "y", 0, "towerplaces");
        definition.active = strToBool(place.attribute("active").as_string());
        places.push_back(definition);
    }
    return places;
}

// A file without events gives an empty map and no log line, as the children of a null node are an
// empty range.
std::map<std::string, IntrusivePtr<EventsList>> LevelFile::readEvents() const
{
    std::map<std::string, IntrusivePtr<EventsList>> lists;
    for (pugi::xml_node element : _map.child("events").children())
    {
        if (element.type() != pugi::node_element)
            continue;
        // The reference is to the map's own slot: elements with the same name add to one list, in
        // file order, and a name whose elements hold no events still gets an empty list.
        IntrusivePtr<EventsList>& list = lists[element.attribute("name").as_string()];
        if (!list)
            list = EventsList::create();
        for (pugi::xml_node description : element.children())
        {
            if (description.type() != pugi::node_element)
                continue;
            if (IntrusivePtr<EventBase> event = xmlLoader::load_event(description))
                list->push_back(event);
            else
                engine::log("%s: event [%s] of list [%s] is no event kind; skipped", _file.c_str(),
                            description.name(), element.attribute("name").as_string());
        }
    }
    return lists;
}
