#pragma once
// The tower catalogue, "ini/towers.xml": prices per level, laboratory prices, sell rates, unlocking,
// descriptions and the display parameters (damage, range, rate of fire) of every tower, together
// with the player's tower state that depends on it (available, bought, selected for battle).
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "ml/Singlton.h"

class CatalogueReader;

class mlTowersInfo : public Singlton<mlTowersInfo>
{
public:
    struct towerInfo
    {
        bool playable = false;
        float sellRate = 0;
        int minLevel = 0;
        int price = -1;
        std::vector<unsigned> cost;
        std::vector<unsigned> costLab;
        // One entry per tower level, scaled to the display range 1..towerparameter_maxvalue.
        std::vector<float> damage;
        std::vector<float> range;
        std::vector<float> speed;
        std::string description;
        int order = 0;
    };

    // The price a level shows when the tower has no such level.
    static const unsigned kNoPrice = 999;

    // Loads the catalogue and the towers' unit files, then makes towers available by passed levels.
    void onCreate() override;

    // Lookups by tower name; levels count from 1. An unknown name gives 0 unless said otherwise.
    unsigned getCost(const std::string& name, unsigned level) const;
    unsigned getCostLab(const std::string& name, unsigned level) const;
    // The level's price times the sell rate, truncated; 0 beyond the price list.
    unsigned getSellCost(const std::string& name, unsigned level) const;
    int getCostFotDig() const { return _digCost; }
    // -1 for an unknown name or a tower without a gold price.
    int get_coin_price(const std::string& name) const;
    std::string get_desc(const std::string& name, unsigned level) const;
    int get_dmg(const std::string& name, unsigned level) const;
    int get_rng(const std::string& name, unsigned level) const;
    int get_spd(const std::string& name, unsigned level) const;
    // The raw "radius" of the level's unit file, computed back from the display range.
    float radiusInPixels(const std::string& name, unsigned level) const;
    bool isExist(const std::string& name) const { return _towers.count(name) > 0; }
    // The catalogue entry, or null.
    const towerInfo* info(const std::string& name) const;

    // Appends every tower name in catalogue file order.
    void fetch(std::list<std::string>& names) const;
    // Appends the names selected for battle, in name order.
    void fetch_playable_tower_names(std::vector<std::string>& names) const;

    // fromStore false: the flag in memory; true: the player record's flag, which defaults to whether
    // the tower is in the default playable set.
    bool get_playable(const std::string& name, bool fromStore) const;
    // Refused for unknown towers, and for selecting a tower that is not available or one too many.
    bool set_playable(const std::string& name, bool on);
    int get_playable_count() const;
    int get_playable_count_max() const { return static_cast<int>(_defaultPlayable.size()); }
    const std::set<std::string>& getDefaultPlayable() const { return _defaultPlayable; }

    // Stored; a tower without a gold price counts as bought. False for an unknown name.
    bool get_purchased(const std::string& name) const;
    void set_purchased(const std::string& name);

    // Raises the laboratory level of every tower unlocked by the passed levels to at least 1.
    void checkAvailabledTowers();

    // "ini/units/" + name + level + ".xml".
    static std::string unitFileForLevel(const std::string& name, unsigned level);

private:
    void load();
    void loadTower(const CatalogueReader& reader, const pugi::xml_node& entry, int order);
    // Appends the raw parameters of the tower's levels, read from its unit files, and raises the maxima.
    void loadLevels(const std::string& name, towerInfo& tower);
    void normalise(towerInfo& tower) const;
    // The display value of a list, truncated; 0 for level 0 and levels beyond the list.
    static int shown(const std::vector<float>& values, unsigned level);

    int _digCost = 0;
    std::map<std::string, towerInfo> _towers;
    std::set<std::string> _defaultPlayable;
    float _maxDamage = 0;
    float _maxRange = 0;
    float _maxSpeed = 0;
    // The top of the display scale (its bottom is 1).
    float _maxValue = 0;
};
