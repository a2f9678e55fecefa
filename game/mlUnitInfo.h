#pragma once
// The few attributes of a unit file that other code needs before the unit exists: layer, type, reach,
// damage, health, armour and speed. Unit files are read on the first request for their name and kept.
#include <map>
#include <set>
#include <string>

#include "game/unit/UnitType.h"
#include "ml/Singlton.h"

class mlUnitInfo : public Singlton<mlUnitInfo>
{
public:
    struct Info
    {
        unsigned layer = 0;
        UnitType type = UnitType::creep;
        float radius = 0;
        float damage = 0;
        float health = 0;
        float armor = 0;
        float velocity = 0;
    };

    // The attributes of "ini/units/" + name + ".xml"; all zero when that file gives nothing.
    const Info& info(const std::string& name);
    // True when the unit's file exists and could be read (it is then loaded and kept).
    bool isUnitExist(const std::string& name);
    // Reads and keeps one unit file; a missing or unreadable file keeps zeros for the name.
    void fetch(const std::string& name);

    static std::string pathForUnit(const std::string& name);

private:
    std::map<std::string, Info> _infos;
    // Names whose file was read.
    std::set<std::string> _found;
};
