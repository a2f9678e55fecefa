/*
 * Turns the shared tower, level and unit catalogues into a text and a list of warnings, all within
 * the constructor. The describe methods append lines to the text; describeUnits also gathers the
 * creep names from the map files and warns of those without a unit file. The check methods add
 * nothing to the text and only push warnings. Since the warnings keep the order of the calls,
 * those about units come before those about towers and levels.
 */
#include "tools/catalogue/CatalogueReport.h"

#include <algorithm>
#include <cstdio>
#include <list>

#include <pugixml.hpp>

#include "engine/files/FileUtils.h"
#include "game/LevelParams.h"
#include "game/mlUnitInfo.h"
#include "game/tower.h"
#include "game/unit/UnitLayer.h"
#include "ml/ParamCollection.h"
#include "ml/Split.h"
#include "ml/loadxml/ParamFile.h"
#include "ml/loadxml/XmlDocument.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

namespace
{

// The pattern must take exactly one double. Output beyond 63 characters is cut by snprintf rather
// than overrunning the buffer.
std::string format(const char* pattern, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

std::string number(int value)
{
    return std::to_string(value);
}

// A kind outside the three named ones still prints, with its number, so that an odd catalogue
// value stays visible in the report.
std::string kindName(int kind)
{
    switch (kind)
    {
        case kMoneyGold:
            return "gold";
        case kMoneyFuel:
            return "fuel";
        case kMoneyTickets:
            return "tickets";
        default:
            return "money kind " + number(kind);
    }
}

// A negative kind means nothing is paid, and the cost is then ignored: kind -1 with cost 50 prints
// "free".
std::string price(int kind, int cost)
{
    return kind < 0 ? std::string("free") : number(cost) + " " + kindName(kind);
}

bool fileExists(const std::string& path)
{
    return engine::FileUtils::getInstance()->isFileExist(path);
}

// The modes whose exclusion lists checkLevels looks through; survival is not among them.
const GameMode kCampaignModes[] = {GameMode::normal, GameMode::hard};
// Elements directly under a map's root whose "wave" children name the creeps.
const char* const kWaveLists[] = {"waves", "waves_hard", "waves_survival"};

}  // namespace

CatalogueReport::CatalogueReport()
{
    describeTowers();
    describeLevels();
    describeBets();
    describeUnits();
    checkTowers();
    checkLevels();
}

void CatalogueReport::describeTowers()
{
    const mlTowersInfo& towers = mlTowersInfo::shared();
    std::list<std::string> names;
    towers.fetch(names);
    line("towers: " + number(static_cast<int>(names.size())) + ", dig cost " +
         number(towers.getCostFotDig()) + ", at most " + number(towers.get_playable_count_max()) +
         " selected for battle");
    for (const std::string& name : names)
    {
        // The name has just come from fetch, which is why the pointer is used without a test.
        const mlTowersInfo::towerInfo& tower = *towers.info(name);
        // A negative price stands for no gold price and prints as "none"; 0 prints as a real
        // price.
        line("  " + name + ": min level " + number(tower.minLevel) + ", gold price " +
             (tower.price < 0 ? std::string("none") : number(tower.price)) + ", bought " +
             (towers.get_purchased(name) ? "yes" : "no") + ", sell rate " + format("%.2f", tower.sellRate) +
             ", selected " + (tower.playable ? "yes" : "no") + ", laboratory level " +
             number(UserData::shared().tower_upgradeLevel(name)));
        line("    description: " + towers.get_desc(name, 1));
        // The longer of the two lists decides, so a level with only a price or only a damage value
        // still gets its line: 3 prices and 4 damages give 4 lines. checkTowers warns about such a
        // difference.
        size_t levels = std::max(tower.cost.size(), tower.damage.size());
        // Tower levels count from 1 in the catalogue calls, unlike the level indices below, which
        // count from 0.
        for (unsigned level = 1; level <= levels; ++level)
            line("    level " + number(level) + ": price " + number(towers.getCost(name, level)) +
                 ", sells for " + number(towers.getSellCost(name, level)) + ", damage " +
                 number(towers.get_dmg(name, level)) + ", range " + number(towers.get_rng(name, level)) +
                 ", speed " + number(towers.get_spd(name, level)) + ", radius " +
                 format("%.1f", towers.radiusInPixels(name, level)));
        // Joined with commas, the separator going before each price but the first; a tower without
        // laboratory prices leaves this empty and prints "none".
        std::string lab;
        for (unsigned level = 1; level <= tower.costLab.size(); ++level)
            lab += (level > 1 ? ", " : "") + number(towers.getCostLab(name, level));
        line("    laboratory prices: " + (lab.empty() ? std::string("none") : lab));
    }
}

void CatalogueReport::describeLevels()
{
    const LevelParams& levels = LevelParams::shared();
    line("levels: " + number(levels.getLevelCount()) + ", start gold " + number(levels.getStartGold()));
    // Shared by the three modes, so each getPayForLevel call must stay ahead of the line that
    // prints its result.
    int kind = 0;
    int cost = 0;
    for (int index = 0; index < levels.getLevelCount(); ++index)
    {
        const LevelParams::Level& level = *levels.level(index);
        line("  level " + number(index) + " (" + LevelParams::mapFileForLevel(index) + ")");
        levels.getPayForLevel(index, GameMode::normal, kind, cost);
        // Normal mode lists the gold for each star count straight from starGold, which must hold
        // three entries; the other modes ask getAwardGold for a single figure.
        line("    normal: pays " + price(kind, cost) + "; wins " + number(level.starGold[0]) + "/" +
             number(level.starGold[1]) + "/" + number(level.starGold[2]) + " gold for 1/2/3 stars, " +
             number(levels.getTickets(index, GameMode::normal)) + " tickets; up to " +
             number(levels.getMaxStars(index, GameMode::normal)) + " stars; start money " +
             number(levels.getStartGear(index, GameMode::normal)) + ", lives " +
             number(levels.getLives(index, GameMode::normal)) + ", waves " +
             number(levels.getWaveCount(index, GameMode::normal)) + ", excluded [" +
             levels.getExclude(index, GameMode::normal) + "]");
        levels.getPayForLevel(index, GameMode::hard, kind, cost);
        // Kept in a variable because the line shows it twice, plain and doubled: 1 star prints as
        // 1 and 2.
        int hardStars = levels.getMaxStars(index, GameMode::hard);
        line("    hard: pays " + price(kind, cost) + "; wins " +
             number(levels.getAwardGold(index, 1, GameMode::hard)) + " gold, " +
             number(levels.getTickets(index, GameMode::hard)) + " tickets; " + number(hardStars) +
             " stars (counted twice: " + number(2 * hardStars) + "); start money " +
             number(levels.getStartGear(index, GameMode::hard)) + ", lives " +
             number(levels.getLives(index, GameMode::hard)) + ", waves " +
             number(levels.getWaveCount(index, GameMode::hard)) + ", excluded [" +
             levels.getExclude(index, GameMode::hard) + "]");
        levels.getPayForLevel(index, GameMode::survival, kind, cost);
        line("    survival: pays " + price(kind, cost) + "; wins " +
             number(levels.getAwardGold(index, 1, GameMode::survival)) + " gold per finished wave");
    }
    ParamCollection parameters;
    xmlLoader::load_paramcollection(parameters, "ini/gameparams.xml");
    line("battle parameters: max_score_for_start_wave " + parameters.get("max_score_for_start_wave", "0"));
}

void CatalogueReport::describeBets()
{
    const LevelParams& levels = LevelParams::shared();
    line("duel bets: " + number(levels.getMultiplayerCount()));
    for (int i = 0; i < levels.getMultiplayerCount(); ++i)
    {
        // Stake and award share one kind: gold with cost 100 and award 180 prints "stakes 100
        // gold, wins 180 gold". With a negative kind both print as "free".
        LevelParams::MultiplayerBet bet = levels.getMultiplayerBet(i);
        line("  bet " + number(i) + ": stakes " + price(bet.kind, bet.cost) + ", wins " +
             price(bet.kind, bet.award));
    }
}

// Works in two passes: first the creep names are collected from the wave lists of all maps, then
// each name is looked up once, however many waves use it.
void CatalogueReport::describeUnits()
{
    for (int index = 0; index < LevelParams::shared().getLevelCount(); ++index)
    {
        pugi::xml_document doc;
        const std::string path = LevelParams::mapFileForLevel(index);
        // A missing map is passed over without a warning here, since checkLevels reports it.
        if (!fileExists(path) || !xmlLoader::loadDocument(doc, path))
            continue;
        // A map need not have all three lists: pugixml returns an empty node for a missing child,
        // and its children make an empty range.
        for (const char* list : kWaveLists)
            for (pugi::xml_node wave : xmlLoader::rootElement(doc).child(list).children("wave"))
            {
                // The wave's default comes first, then the name of each child. An absent attribute
                // reads as an empty string and is dropped below, so default "a" with children "",
                // "b" and "a" yields a, b.
                std::vector<std::string> names{wave.attribute("defaultname").value()};
                for (pugi::xml_node creep : wave.children())
                    names.push_back(creep.attribute("name").value());
                // A linear search instead of a set keeps the names in first-seen order, and with
                // them the report.
                for (const std::string& name : names)
                    if (!name.empty() && std::find(_creeps.begin(), _creeps.end(), name) == _creeps.end())
                        _creeps.push_back(name);
            }
    }
    // Counts the names found, including those that turn out to have no unit file.
    line("units in the wave lists: " + number(static_cast<int>(_creeps.size())));
    for (const std::string& name : _creeps)
    {
        // Must come before info is asked for the unit; a name that fails gets a warning in place
        // of its line.
        if (!mlUnitInfo::shared().isUnitExist(name))
        {
            warn("unit [" + name + "] of a wave list has no unit file [" + mlUnitInfo::pathForUnit(name) +
                 "]");
            continue;
        }
        const mlUnitInfo::Info& info = mlUnitInfo::shared().info(name);
        line("  " + name + ": layer " + unitLayerToStr(info.layer) + ", type " + unitTypeToStr(info.type) +
             ", health " + format("%g", info.health) + ", armour " + format("%g", info.armor) + ", speed " +
             format("%g", info.velocity) + ", damage " + format("%g", info.damage) + ", radius " +
             format("%g", info.radius));
    }
}

// Compares three sources for each tower: the prices in the catalogue, the damage list and the unit
// files on disk.
void CatalogueReport::checkTowers()
{
    const mlTowersInfo& towers = mlTowersInfo::shared();
    std::list<std::string> names;
    towers.fetch(names);
    for (const std::string& name : names)
    {
        const mlTowersInfo::towerInfo& tower = *towers.info(name);
        // At least level 1 is checked, so a tower without any prices still needs its first unit
        // file.
        for (unsigned level = 1; level <= std::max<size_t>(tower.cost.size(), 1); ++level)
            if (!fileExists(mlTowersInfo::unitFileForLevel(name, level)))
                warn("tower [" + name + "] level " + number(level) + " has no unit file [" +
                     mlTowersInfo::unitFileForLevel(name, level) + "]");
        // Either direction counts: 3 prices with 2 damage levels warns just as 2 with 3 does.
        if (tower.damage.size() != tower.cost.size())
            warn("tower [" + name + "] has " + number(static_cast<int>(tower.cost.size())) +
                 " level prices but " + number(static_cast<int>(tower.damage.size())) +
                 " levels in its unit files");
        // Only a shortage is reported; more laboratory prices than levels pass.
        if (tower.costLab.size() < tower.cost.size())
            warn("tower [" + name + "] has fewer laboratory prices than levels");
    }
    // This list is kept apart from the towers themselves, so a renamed or removed tower can linger
    // in it.
    for (const std::string& name : towers.getDefaultPlayable())
        if (!towers.isExist(name))
            warn("default_playable names [" + name + "], which is no tower");
}

// Covers what describeLevels prints without judging: the map files, the exclusion lists and the
// number of duel bets.
void CatalogueReport::checkLevels()
{
    const LevelParams& levels = LevelParams::shared();
    for (int index = 0; index < levels.getLevelCount(); ++index)
    {
        if (!fileExists(LevelParams::mapFileForLevel(index)))
            warn("level " + number(index) + " has no map [" + LevelParams::mapFileForLevel(index) + "]");
        for (GameMode mode : kCampaignModes)
        {
            // Made anew for each mode, so that no name carries over from one list to the next.
            std::vector<std::string> excluded;
            split(excluded, levels.getExclude(index, mode), ',');
            // "hero" is accepted in an exclusion list although it is no tower.
            for (const std::string& name : excluded)
                if (name != "hero" && !mlTowersInfo::shared().isExist(name))
                    warn("level " + number(index) + " excludes [" + name + "], which is no tower");
        }
    }
    if (levels.getMultiplayerCount() == 0)
        warn("the level catalogue has no duel bets: a duel cannot start");
}
