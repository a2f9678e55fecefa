/*
 * Loads the tower catalogue and the unit file of each tower level, and answers questions about
 * prices, display values and which towers the player may use. onCreate() drives the loading:
 * load() collects raw damage, range and speed together with the largest of each over all towers,
 * then normalise() maps them to the display scale. From then on the tower lists hold scaled
 * values, and radiusInPixels() has to undo the scaling. Levels count from 1 in the queries. The
 * playable and purchased states and the upgrade levels are kept in UserData.
 */
#include "game/tower.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/base/Log.h"
#include "game/CatalogueReader.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/Language.h"
#include "ml/Split.h"
#include "support/UserData.h"

namespace
{

const char* const kCataloguePath = "ini/towers.xml";
const char* const kMaxValueKey = "towerparameter_maxvalue";
// Used when the configured top of the display scale cannot be one.
const float kFallbackMaxValue = 10.f;
// The bottom of the display scale. The configured top must lie above it, because the width of the
// scale is a divisor in radiusInPixels().
const float kMinValue = 1.f;

// One level's values as the unit files give them, before normalise() scales them.
struct RawLevel
{
    float damage = 0;
    float range = 0;
    float speed = 0;
};

// The saved choice is found again by this key, so a changed prefix or a renamed tower would lose
// it.
std::string keyPlayable(const std::string& name)
{
    return "tower_playable_" + name;
}

std::string keyPurchased(const std::string& name)
{
    return "tower_purchased_" + name;
}

// The level's element, or the template's when the unit file lacks it.
pugi::xml_node ownOrTemplate(const pugi::xml_node& unit, const pugi::xml_node& templateUnit, const char* name)
{
    // The choice is between whole elements: a unit with its own element gets nothing from the
    // template's, even if its own lacks some children.
    pugi::xml_node own = unit.child(name);
    return own ? own : templateUnit.child(name);
}

// Reads one level's unit file. With `levelCount` given (level 1), also reads the number of levels.
// False, logged, when the level cannot give a positive damage, range and speed.
bool readLevel(const CatalogueReader& reader, const std::string& entry, RawLevel& raw, int* levelCount)
{
    pugi::xml_document doc;
    pugi::xml_document templateDoc;
    pugi::xml_node unit = reader.open(doc);
    const CatalogueReader templateReader(unit.attribute("template").value());
    pugi::xml_node templateUnit =
        templateReader.file().empty() ? pugi::xml_node() : templateReader.open(templateDoc);
    if (levelCount)
    {
        *levelCount = reader.getInt(unit, "maxlevel", 0, entry);
        // Zero stands for "not given", so the template is asked next. If it gives none either,
        // level 1 is still kept, because the loop in loadLevels() is already in its first pass.
        if (*levelCount == 0)
            *levelCount = templateReader.getInt(templateUnit, "maxlevel", 0, entry);
    }
    pugi::xml_node positive = ownOrTemplate(unit, templateUnit, "effects").child("positive");
    pugi::xml_node params = ownOrTemplate(unit, templateUnit, "machine_unit").child("params");
    auto effect = [&](const char* name)
    { return reader.getFloat(positive, name, 0, entry + " effects/positive"); };
    // Lasting effects count with the full damage of their run: damage 10 with fireRate 2 and
    // fireTime 3 gives 10 + 2 * 3 = 16.
    raw.damage = effect("damage") + effect("fireRate") * effect("fireTime") +
                 effect("iceRate") * effect("iceTime") + effect("electroRate") * effect("electroTime");
    raw.range = reader.getFloat(unit, "radius", 0, entry);
    pugi::xml_node readyfire = params.child("state_readyfire");
    float delay = reader.getFloat(readyfire, "delay", 0, entry + " state_readyfire");
    int volume = reader.getInt(readyfire, "charge_volume", 0, entry + " state_readyfire");
    float duration =
        reader.getFloat(params.child("state_charging"), "duration", 0, entry + " state_charging");
    // The reciprocal of one full cycle: firing the whole charge, then charging again. A volume of
    // 5, a delay of 0.2 and a duration of 1 give 1 / (5 * 0.2 + 1) = 0.5. When both parts are zero
    // the result is infinite, which the isfinite() test below refuses.
    raw.speed = 1.f / (std::max(volume, 0) * delay + duration);
    // Written as !(x > 0) and not x <= 0 so that a value that is not a number fails as well.
    const char* failed = !(raw.damage > 0)                              ? "damage > 0"
                         : !(raw.range > 0)                             ? "radius > 0"
                         : !(raw.speed > 0 && std::isfinite(raw.speed)) ? "speed > 0"
                                                                        : nullptr;
    if (failed)
        reader.warn(entry, std::string(failed) + " does not hold; the tower's levels end before this one");
    return failed == nullptr;
}

}  // namespace

std::string mlTowersInfo::unitFileForLevel(const std::string& name, unsigned level)
{
    return "ini/units/" + name + toStr(level) + ".xml";
}

void mlTowersInfo::onCreate()
{
    _maxValue = Config::shared().get<float>(kMaxValueKey);
    // The negated comparison also catches a value that is not a number.
    if (!(_maxValue > kMinValue))
    {
        engine::log("mlTowersInfo: the configuration value %s [%s] is not above 1; using %g", kMaxValueKey,
                    Config::shared().get(kMaxValueKey).c_str(), kFallbackMaxValue);
        _maxValue = kFallbackMaxValue;
    }
    // All towers must be loaded before the first one is normalised, as each value is scaled by the
    // maximum over all of them. The loop also needs the default playable names that load()
    // collects.
    load();
    for (auto& [name, tower] : _towers)
    {
        tower.playable = get_playable(name, true);
        normalise(tower);
    }
    checkAvailabledTowers();
}

void mlTowersInfo::load()
{
    const CatalogueReader reader(kCataloguePath);
    pugi::xml_document doc;
    pugi::xml_node catalogue = reader.open(doc);
    if (!catalogue)
        return;
    _digCost = reader.getInt(catalogue, "digcost", 0, catalogue.name());
    int order = 0;
    // The order number goes up for skipped entries too. The gaps do no harm, since fetch() only
    // compares the numbers.
    for (pugi::xml_node entry : catalogue.children())
        if (entry.type() == pugi::node_element)
            loadTower(reader, entry, order++);
    std::vector<std::string> playable;
    split(playable, catalogue.attribute("default_playable").value(), ',');
    for (const std::string& piece : playable)
        if (std::string name = CatalogueReader::trimmed(piece); !name.empty())
            _defaultPlayable.insert(name);
    // A catalogue that names no default towers makes every tower playable until the player's saved
    // choice says otherwise.
    if (_defaultPlayable.empty())
        for (const auto& [name, tower] : _towers)
            _defaultPlayable.insert(name);
}

void mlTowersInfo::loadTower(const CatalogueReader& reader, const pugi::xml_node& entry, int order)
{
    std::string name = entry.attribute("name").value();
    std::string label = std::string(entry.name()) + " [" + name + "]";
    // The first tower of a name wins; a later one must not overwrite its prices or append to its
    // level lists.
    if (name.empty() || _towers.count(name))
    {
        reader.warn(label,
                    name.empty() ? "the tower has no name; skipped" : "a second tower of this name; skipped");
        return;
    }
    // The tower is entered before its levels are read. If level 1 fails, it stays in the catalogue
    // with empty level lists, and its display values read as 0.
    towerInfo& tower = _towers[name];
    tower.order = order;
    tower.cost = reader.getUnsignedList(entry.child("cost"), "value", kNoPrice, label + " cost");
    tower.costLab = reader.getUnsignedList(entry.child("costlab"), "value", kNoPrice, label + " costlab");
    tower.sellRate = reader.getFloat(entry.child("sell"), "value", 0, label + " sell");
    // getSellCost() converts cost times rate to an unsigned number, so the rate has to be finite
    // and not negative. A value that is not a number passes this comparison and is caught by the
    // next one.
    if (tower.sellRate < 0)
    {
        reader.warn(label + " sell", "a negative sell rate; using 0");
        tower.sellRate = 0;
    }
    else if (!std::isfinite(tower.sellRate))
    {
        reader.warn(label + " sell", "the sell rate is not a finite number; using 0");
        tower.sellRate = 0;
    }
    tower.minLevel = reader.getInt(entry.child("minlevel"), "value", 0, label + " minlevel");
    // The default of -1 means no price is given; get_purchased() treats any price below 1 as
    // already bought.
    tower.price = reader.getInt(entry.child("price"), "value", -1, label + " price");
    std::string desc = entry.child("desc").attribute("value").value();
    if (!desc.empty())
        tower.description = Language::shared().string(desc);
    loadLevels(name, tower);
}

void mlTowersInfo::loadLevels(const std::string& name, towerInfo& tower)
{
    // One level is assumed until the file of level 1 has told the real count. With a "maxlevel" of
    // 3, the first pass raises this to 3 and the loop goes on with levels 2 and 3.
    int levelCount = 1;
    for (int level = 1; level <= levelCount; ++level)
    {
        RawLevel raw;
        const CatalogueReader reader(unitFileForLevel(name, level));
        if (!readLevel(reader, "tower [" + name + "] level " + toStr(level), raw,
                       level == 1 ? &levelCount : nullptr))
            return;
        // The three lists grow together and only after the level was accepted, so they have equal
        // length. If level 3 of 5 fails, levels 1 and 2 remain and the later files are not read.
        // The maxima also see accepted levels only.
        tower.damage.push_back(raw.damage);
        tower.range.push_back(raw.range);
        tower.speed.push_back(raw.speed);
        _maxDamage = std::max(_maxDamage, raw.damage);
        _maxRange = std::max(_maxRange, raw.range);
        _maxSpeed = std::max(_maxSpeed, raw.speed);
    }
}

void mlTowersInfo::normalise(towerInfo& tower) const
{
    auto scale = [this](std::vector<float>& values, float maximum)
    {
        // Maps 0 to the maximum onto 1 to _maxValue. With a top of 10 and a largest damage of 50,
        // a damage of 25 becomes 25 / 50 * 9 + 1 = 5.5. It must run once per tower, because a
        // second pass would scale values already scaled. A maximum of zero is never divided by: it
        // means that no level was accepted, so the lists are empty.
        for (float& v : values)
            v = v / maximum * (_maxValue - kMinValue) + kMinValue;
    };
    scale(tower.damage, _maxDamage);
    scale(tower.range, _maxRange);
    scale(tower.speed, _maxSpeed);
}

const mlTowersInfo::towerInfo* mlTowersInfo::info(const std::string& name) const
{
    auto found = _towers.find(name);
    return found == _towers.end() ? nullptr : &found->second;
}

namespace
{
// The entry for a level counted from 1; null for level 0 and levels beyond the list.
template <class T>
const T* atLevel(const std::vector<T>& values, unsigned level)
{
    // Level 0 has to be excluded first, as level - 1 would wrap round to the largest unsigned
    // number.
    return level >= 1 && level <= values.size() ? &values[level - 1] : nullptr;
}

// The price of a level; kNoPrice beyond the list.
unsigned priceAt(const std::vector<unsigned>& prices, unsigned level)
{
    const unsigned* price = atLevel(prices, level);
    return price ? *price : mlTowersInfo::kNoPrice;
}
}  // namespace

unsigned mlTowersInfo::getCost(const std::string& name, unsigned level) const
{
    const towerInfo* tower = info(name);
    // The two misses differ: an unknown tower costs 0, while a level past the list of a known
    // tower gives kNoPrice.
    return tower ? priceAt(tower->cost, level) : 0;
}

unsigned mlTowersInfo::getCostLab(const std::string& name, unsigned level) const
{
    const towerInfo* tower = info(name);
    return tower ? priceAt(tower->costLab, level) : 0;
}

unsigned mlTowersInfo::getSellCost(const std::string& name, unsigned level) const
{
    const towerInfo* tower = info(name);
    const unsigned* cost = tower ? atLevel(tower->cost, level) : nullptr;
    if (!cost)
        return 0;
    // A huge rate is a catalogue's choice, but the price must stay a number of coins.
    float sell = static_cast<float>(*cost) * tower->sellRate;
    // The limit is 2 to the power of 32, the first value a 32-bit unsigned cannot hold; converting
    // it or more would be undefined. Fractions are cut off: a cost of 75 at a rate of 0.5 sells
    // for 37.
    return sell >= 4294967296.f ? UINT_MAX : static_cast<unsigned>(sell);
}

int mlTowersInfo::get_coin_price(const std::string& name) const
{
    const towerInfo* tower = info(name);
    return tower ? tower->price : -1;
}

std::string mlTowersInfo::get_desc(const std::string& name, unsigned level) const
{
    const towerInfo* tower = info(name);
    return tower ? tower->description : std::string();
}

int mlTowersInfo::shown(const std::vector<float>& values, unsigned level)
{
    const float* value = atLevel(values, level);
    // Cut to a whole number, so 5.5 shows as 5. Existing levels show at least 1, which leaves 0 to
    // mean that there is no such level.
    return value ? static_cast<int>(*value) : 0;
}

int mlTowersInfo::get_dmg(const std::string& name, unsigned level) const
{
    const towerInfo* tower = info(name);
    return tower ? shown(tower->damage, level) : 0;
}

int mlTowersInfo::get_rng(const std::string& name, unsigned level) const
{
    const towerInfo* tower = info(name);
    return tower ? shown(tower->range, level) : 0;
}

int mlTowersInfo::get_spd(const std::string& name, unsigned level) const
{
    const towerInfo* tower = info(name);
    return tower ? shown(tower->speed, level) : 0;
}

float mlTowersInfo::radiusInPixels(const std::string& name, unsigned level) const
{
    const towerInfo* tower = info(name);
    const float* range = tower ? atLevel(tower->range, level) : nullptr;
    // The inverse of normalise(), up to rounding. With a top of 10 and a largest range of 300, a
    // stored 5.5 gives (5.5 - 1) * 300 / 9 = 150.
    return range ? (*range - kMinValue) * _maxRange / (_maxValue - kMinValue) : 0;
}

void mlTowersInfo::fetch(std::list<std::string>& names) const
{
    std::vector<std::pair<int, std::string>> ordered;
    for (const auto& [name, tower] : _towers)
        ordered.emplace_back(tower.order, name);
    // The map runs by name, so the catalogue order has to be restored from the order numbers.
    // Those are unique, so the name never decides.
    std::sort(ordered.begin(), ordered.end());
    for (const auto& [order, name] : ordered)
        names.push_back(name);
}

void mlTowersInfo::fetch_playable_tower_names(std::vector<std::string>& names) const
{
    // Unlike fetch(), this gives the names in the map's alphabetical order. Neither empties the
    // list it is given.
    for (const auto& [name, tower] : _towers)
        if (tower.playable)
            names.push_back(name);
}

bool mlTowersInfo::get_playable(const std::string& name, bool fromStore) const
{
    // The store is asked when onCreate() fills the flags in memory; a tower without a saved choice
    // gets the catalogue's default.
    if (fromStore)
        return UserData::shared().get(keyPlayable(name), _defaultPlayable.count(name) > 0);
    const towerInfo* tower = info(name);
    return tower && tower->playable;
}

bool mlTowersInfo::set_playable(const std::string& name, bool on)
{
    auto found = _towers.find(name);
    if (found == _towers.end())
        return false;
    // Only switching on has conditions: the tower must have an upgrade level and a place must be
    // free among the playable ones. Switching off a known tower always works.
    if (on && (UserData::shared().tower_upgradeLevel(name) == 0 ||
               get_playable_count() >= get_playable_count_max()))
        return false;
    // The flag in memory and the saved one change together, so both ways of asking get_playable()
    // agree.
    found->second.playable = on;
    UserData::shared().write(keyPlayable(name), on);
    return true;
}

int mlTowersInfo::get_playable_count() const
{
    return static_cast<int>(std::count_if(_towers.begin(), _towers.end(),
                                          [](const auto& entry) { return entry.second.playable; }));
}

bool mlTowersInfo::get_purchased(const std::string& name) const
{
    const towerInfo* tower = info(name);
    // The price only supplies the default: a tower priced below 1 counts as bought until something
    // else is saved. An unknown name is never purchased.
    return tower && UserData::shared().get(keyPurchased(name), tower->price < 1);
}

void mlTowersInfo::set_purchased(const std::string& name)
{
    UserData::shared().write(keyPurchased(name), true);
}

void mlTowersInfo::checkAvailabledTowers()
{
    UserData& record = UserData::shared();
    int passed = record.level_getCountPassed();
    for (const auto& [name, tower] : _towers)
    {
        int level = record.tower_upgradeLevel(name);
        // Gives level 1 to towers whose required number of passed levels is reached: a minLevel of
        // 3 opens once 3 levels are passed. Towers already at level 1 or higher are left alone, so
        // no upgrade is lost when this runs again.
        if (tower.minLevel <= passed && level < 1)
            record.tower_upgradeLevel(name, 1);
    }
}
