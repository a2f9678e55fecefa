#pragma once
// A level file ("ini/maps/map" + index + ".xml", in the duel "online_" + index + ".xml"): its map
// element and the parts the board reads by mode. Missing parts are logged with the file name.
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/GameMode.h"
#include "game/TowerPlaseDef.h"
#include "ml/IntrusivePtr.h"

class EventsList;

class LevelFile
{
public:
    // The parameters of a mode: money and lives at the start, the lives each star needs, the towers
    // not offered.
    struct Params
    {
        int startScore = 0;
        int healths = 0;
        int stars[3] = {0, 0, 0};
        std::vector<std::string> exclude;
    };

    static std::string path(int levelIndex, GameMode mode);
    // False (logged "cannot parce file") when the file holds no map element.
    bool open(int levelIndex, GameMode mode);
    const std::string& file() const { return _file; }
    pugi::xml_node map() const { return _map; }
    // The mode's parameters element, else the map element itself.
    pugi::xml_node paramsElement() const;
    // The mode's waves element; null (logged) when missing.
    pugi::xml_node wavesElement() const;
    Params readParams() const;
    std::vector<TowerPlaseDef> readTowerPlaces() const;
    std::map<std::string, IntrusivePtr<EventsList>> readEvents() const;

    static const char* modeName(GameMode mode);

private:
    pugi::xml_document _doc;
    pugi::xml_node _map;
    std::string _file;
    GameMode _mode = GameMode::normal;
};
