/*
 * Loads the level catalogue with a summary of each map file, then answers price, reward and
 * launch-screen queries from memory and moves the money around a battle. onCreate fills _levels
 * and _multiplayerBet, and the queries only read them. Campaign queries pick the normal or hard
 * part of a level, while duel prices and awards go through the bet chosen by setPayForMultiplayer.
 * That index serves both onLevelStarted and onLevelFinished, so it must not change between the
 * stake and the award. Payments go to ScoreCounter, and the marks for start gold and credited
 * stars to UserData.
 */
#include "game/LevelParams.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "game/CatalogueReader.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/Resources.h"
#include "platform/PlatformServices.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

namespace
{

const char* const kCataloguePath = "ini/levels.xml";
const char* const kStartGoldPath = "ini/realgold.xml";
const char* const kStartGoldGrantedKey = "award_was_obtained_for_real_default";
const char* const kLevelPay = "level_pay";
// Marks a free level: onLevelStarted takes no money while the kind still has this value.
const int kNoKind = -1;
// Survival levels with a leaderboard of their own.
const int kLeaderboardLevels[] = {24, 25, 26};
const int kSurvivalScoreThresholds[] = {2500, 5000, 10000, 25000, 50000};

// Ties the type attribute of a bet to the money kind; loadBets leaves out a bet whose type has no
// row here.
struct BetType
{
    const char* name;
    int kind;
};
const BetType kBetTypes[] = {{"gold", kMoneyGold}, {"fuel", kMoneyFuel}, {"ticket", kMoneyTickets}};

// Counts elements only, so text and comments between waves do not add to the number. A null parent
// gives 0, as for a map without waves_hard.
int countElements(const pugi::xml_node& parent)
{
    int count = 0;
    for (pugi::xml_node child : parent.children())
        count += child.type() == pugi::node_element ? 1 : 0;
    return count;
}

// The modes with stars, tickets and a gold price; the queries that test this give zero or an empty
// value for survival and the duel.
bool isCampaign(GameMode mode)
{
    return mode == GameMode::normal || mode == GameMode::hard;
}

// The hard part in hard mode, the normal part otherwise (survival is priced like normal).
const LevelParams::Level::Mode* partFor(const LevelParams::Level& level, GameMode mode)
{
    return mode == GameMode::hard ? &level.hard : &level.normal;
}

}  // namespace

std::string LevelParams::mapFileForLevel(int index)
{
    return kDirectoryToMaps + "map" + toStr(index) + ".xml";
}

std::string LevelParams::leaderboardForLevel(int index)
{
    return "leaderboard_survival_" + toStr(index);
}

std::string LevelParams::achievementForSurvivalScore(int threshold)
{
    return "achievement_survival_" + toStr(threshold);
}

// loadStartGold has to run before grantStartGold, which pays out _startGold and then marks the
// grant as done for good.
void LevelParams::onCreate()
{
    _currentBetIndex = 0;
    loadStartGold();
    loadLevels();
    grantStartGold();
}

void LevelParams::loadStartGold()
{
    const CatalogueReader reader(kStartGoldPath);
    pugi::xml_document doc;
    _startGold = reader.getInt(reader.open(doc).child("default"), "value", 0, "default");
}

void LevelParams::loadLevels()
{
    const CatalogueReader reader(kCataloguePath);
    pugi::xml_document doc;
    pugi::xml_node catalogue = reader.open(doc);
    // Without a catalogue there are no levels and no bets, so lookups return null; onCreate still
    // goes on to the start gold.
    if (!catalogue)
        return;
    // Elements are numbered from 1 and _levels from 0, so level_1 is stored under 0. The loop ends
    // at the first missing number: with level_1, level_2 and level_4 only two levels are loaded.
    // The keys therefore run without gaps from 0 to getLevelCount() - 1.
    for (int number = 1;; ++number)
    {
        pugi::xml_node element = catalogue.child(("level_" + toStr(number)).c_str());
        if (!element)
            break;
        Level& level = _levels[number - 1];
        loadLevel(reader, element, level);
        loadLevelFile(number - 1, level);
    }
    loadBets(reader, catalogue.child("multiplayer_bets"));
}

void LevelParams::loadLevel(const CatalogueReader& reader, const pugi::xml_node& element, Level& level) const
{
    const std::string entry = element.name();
    // Fills starGold[0] to starGold[2] from the attributes star1 to star3.
    for (size_t i = 0; i < level.starGold.size(); ++i)
        level.starGold[i] =
            reader.getInt(element, ("star" + toStr(static_cast<int>(i + 1))).c_str(), 1, entry);
    level.normal.tickets = reader.getInt(element, "tickets", 0, entry);
    level.hard.goldAward = reader.getInt(element, "starhard", 0, entry);
    level.hard.maxStars = reader.getInt(element, "starshard", 0, entry);
    level.hard.tickets = reader.getInt(element, "ticketshard", 0, entry);
    level.hard.exclude = element.attribute("excludetext").value();
    // With the flag off both fuel prices stay 0, and getPayForLevel goes on to the gold price.
    if (Config::shared().get<bool>("useFuel"))
    {
        level.normal.fuel = reader.getInt(element, "fuel", 1, entry);
        level.hard.fuel = reader.getInt(element, "fuelhard", 1, entry);
    }
    level.normal.gold = reader.getInt(element, "gold", 0, entry);
    // Gold is the one price both modes share; fuel and tickets have hard attributes of their own.
    level.hard.gold = level.normal.gold;
}

// Adds what only the map file knows. If it cannot be opened, the level stays in the catalogue with
// its prices and awards, but with zero waves, lives and start money.
void LevelParams::loadLevelFile(int index, Level& level) const
{
    const CatalogueReader reader(mapFileForLevel(index));
    pugi::xml_document doc;
    pugi::xml_node map = reader.open(doc);
    if (!map)
        return;
    // The same fallback as in LevelFile::paramsElement, so the launch screen and the battle read
    // normal values from the same element. The hard part below has no such fallback.
    pugi::xml_node normal = map.child("normal") ? map.child("normal") : map;
    level.normal.startMoney = reader.getInt(normal, "startscore", 0, normal.name());
    level.normal.lives = reader.getInt(normal, "healths", 0, normal.name());
    level.normal.exclude = normal.attribute("exclude").value();
    pugi::xml_node hard = map.child("hard");
    level.hard.startMoney = reader.getInt(hard, "startscore", 0, "hard");
    level.hard.lives = reader.getInt(hard, "healths", 0, "hard");
    level.normal.waves = countElements(map.child("waves"));
    level.hard.waves = countElements(map.child("waves_hard"));
}

void LevelParams::loadBets(const CatalogueReader& reader, const pugi::xml_node& bets)
{
    int position = 0;
    for (pugi::xml_node element : bets.children())
    {
        if (element.type() != pugi::node_element)
            continue;
        // The position grows before the type is checked, so a message gives the bet's place in the
        // file. If the second of three bets has an unknown type, the third is reported as 2 but
        // stored at index 1 of _multiplayerBet.
        const std::string entry = "multiplayer_bets " + std::string(element.name()) + " " + toStr(position++);
        std::string type = element.attribute("type").value();
        auto known = std::find_if(std::begin(kBetTypes), std::end(kBetTypes),
                                  [&type](const BetType& t) { return type == t.name; });
        if (known == std::end(kBetTypes))
        {
            reader.warn(entry, "type [" + type + "] is none of gold, fuel, ticket; the bet is left out");
            continue;
        }
        MultiplayerBet bet;
        bet.kind = known->kind;
        bet.cost = reader.getInt(element, "cost", 0, entry);
        bet.award = reader.getInt(element, "award", 0, entry);
        _multiplayerBet.push_back(bet);
    }
}

// The mark in the player record, not the amount, decides: once it is set, a later change of the
// value in the file pays nothing more.
void LevelParams::grantStartGold() const
{
    UserData& record = UserData::shared();
    if (record.get(kStartGoldGrantedKey, 0) != 0)
        return;
    ScoreCounter::shared().addMoney(kMoneyGold, _startGold, true);
    record.write(kStartGoldGrantedKey, 1);
}

// The pointer leads into _levels; std::map does not move its entries when others are added, so it
// stays good while the entry exists.
const LevelParams::Level* LevelParams::level(int index) const
{
    auto found = _levels.find(index);
    return found == _levels.end() ? nullptr : &found->second;
}

const LevelParams::Level* LevelParams::levelOrError(int index, const char* what) const
{
    const Level* found = level(index);
    if (!found)
        engine::log("Error: Sorry, I have not %s for level [%d]", what, index);
    return found;
}

// The index starts at 0 even when no bet was loaded, so the range is checked on each use. Callers
// take null as no stake and no award.
const LevelParams::MultiplayerBet* LevelParams::currentBet() const
{
    if (_currentBetIndex >= 0 && _currentBetIndex < getMultiplayerCount())
        return &_multiplayerBet[_currentBetIndex];
    engine::log("LevelParams: %s has no duel bet [%d]: _currentBetIndex < _multiplayerBet.size() fails",
                kCataloguePath, _currentBetIndex);
    return nullptr;
}

int LevelParams::getMaxStars(int level, GameMode mode) const
{
    if (!isCampaign(mode))
        return 0;
    const Level* found = levelOrError(level, "award");
    if (!found)
        return 0;
    // In normal mode the maximum is the size of starGold, 3; in hard mode it comes from the
    // catalogue.
    return mode == GameMode::normal ? static_cast<int>(found->starGold.size()) : found->hard.maxStars;
}

// The duel pays the bet's award whatever the stars, so onLevelFinished tests for a win itself. In
// the other modes stars below 1 give 0.
int LevelParams::getAwardGold(int level, int stars, GameMode mode) const
{
    if (mode == GameMode::multiplayer)
    {
        const MultiplayerBet* bet = currentBet();
        return bet ? bet->award : 0;
    }
    if (!isCampaign(mode) && mode != GameMode::survival)
        return 0;
    const Level* found = levelOrError(level, "award");
    if (!found || stars < 1)
        return 0;
    // Hard mode pays one fixed sum, whether the win brought one star or three.
    if (mode == GameMode::hard)
        return found->hard.goldAward;
    // Stars are at least 1 here, so the subtraction cannot wrap. Two stars read starGold[1]; five
    // would be cut to 3 and read starGold[2].
    return found->starGold[std::min<size_t>(stars, found->starGold.size()) - 1];
}

// The member pointer names the field, so one function does the mode check, the lookup and the log
// for each campaign getter. Hard derives from Mode, which lets the same pointer work on both
// parts.
template <class T>
T LevelParams::campaignValue(int index, GameMode mode, T Level::Mode::*field) const
{
    if (!isCampaign(mode))
        return T();
    const Level* found = level(index);
    if (!found)
        engine::log("LevelParams: %s has no level [%d]", kCataloguePath, index);
    return found ? partFor(*found, mode)->*field : T();
}

int LevelParams::getTickets(int level, GameMode mode) const
{
    return campaignValue(level, mode, &Level::Mode::tickets);
}

int LevelParams::getStartGear(int level, GameMode mode) const
{
    return campaignValue(level, mode, &Level::Mode::startMoney);
}

int LevelParams::getWaveCount(int level, GameMode mode) const
{
    return campaignValue(level, mode, &Level::Mode::waves);
}

int LevelParams::getLives(int level, GameMode mode) const
{
    return campaignValue(level, mode, &Level::Mode::lives);
}

std::string LevelParams::getExclude(int level, GameMode mode) const
{
    return campaignValue(level, mode, &Level::Mode::exclude);
}

// Survival is let through here and takes the normal fuel price through partFor; goldPrice turns it
// away, so survival never costs gold.
int LevelParams::fuelPrice(int level, GameMode mode) const
{
    if (!isCampaign(mode) && mode != GameMode::survival)
        return 0;
    const Level* found = levelOrError(level, "fuel");
    return found ? partFor(*found, mode)->fuel : 0;
}

int LevelParams::goldPrice(int level, GameMode mode) const
{
    if (!isCampaign(mode))
        return 0;
    const Level* found = levelOrError(level, "gold");
    return found ? partFor(*found, mode)->gold : 0;
}

void LevelParams::getPayForLevel(int level, GameMode mode, int& kind, int& cost) const
{
    // Set before any return, so the caller gets a free level when there is no bet, no entry or no
    // price of at least 1.
    kind = kNoKind;
    cost = 0;
    if (mode == GameMode::multiplayer)
    {
        if (const MultiplayerBet* bet = currentBet())
        {
            kind = bet->kind;
            cost = bet->cost;
        }
        return;
    }
    // Fuel goes before gold, and only one of them is charged: fuel 2 with gold 50 costs 2 fuel,
    // fuel 0 with gold 50 costs 50 gold.
    if (int fuel = fuelPrice(level, mode); fuel >= 1)
    {
        kind = kMoneyFuel;
        cost = fuel;
    }
    else if (int gold = goldPrice(level, mode); gold >= 1)
    {
        kind = kMoneyGold;
        cost = gold;
    }
}

// The index must lie between 0 and getMultiplayerCount() - 1; unlike currentBet, this has no null
// to return for a missing bet.
LevelParams::MultiplayerBet LevelParams::getMultiplayerBet(int index) const
{
    TD_ASSERT(index >= 0 && index < getMultiplayerCount());
    return _multiplayerBet[index];
}

void LevelParams::setPayForMultiplayer(int index)
{
    TD_ASSERT(index >= 0 && index < getMultiplayerCount());
    _currentBetIndex = index;
}

void LevelParams::onLevelStarted(int level, GameMode mode)
{
    int kind = kNoKind;
    int cost = 0;
    getPayForLevel(level, mode, kind, cost);
    if (kind != kNoKind)
        ScoreCounter::shared().subMoney(kind, cost, true, kLevelPay);
    // Requested for a free level too, as the save does not depend on a payment.
    UserData::shared().requestSave();
}

void LevelParams::onLevelFinished(int level, int stars, GameMode mode)
{
    ScoreCounter& money = ScoreCounter::shared();
    if (mode == GameMode::multiplayer)
    {
        const MultiplayerBet* bet = currentBet();
        // currentBet gives the award even after a loss, so the stars are tested here.
        if (bet && stars > 0)
            money.addMoney(bet->kind, bet->award, true);
    }
    else
    {
        money.addMoney(kMoneyGold, getAwardGold(level, stars, mode), true);
        money.addMoney(kMoneyTickets, getTickets(level, mode), true);
        if (stars > 0)
            creditStars(level, stars, mode);
    }
    UserData::shared().requestSave();
}

// Pays only the stars a level has not yet brought. Both modes share one key, and a hard win counts
// as twice the hard maximum. With a maximum of 3 and 2 stars on record, a hard win makes 6, pays 4
// and records 6; a later normal win with 3 stars gives max(0, 3 - 6) = 0 and leaves the 6.
void LevelParams::creditStars(int level, int stars, GameMode mode) const
{
    int total = mode == GameMode::hard ? getMaxStars(level, GameMode::hard) * 2 : stars;
    const std::string key = "levelstars_" + toStr(level);
    UserData& record = UserData::shared();
    int previous = record.get(key, 0);
    int gain = std::max(0, total - previous);
    ScoreCounter::shared().addMoney(kMoneyStars, gain, true);
    record.write(key, previous + gain);
}

void LevelParams::onLevelFinishedSurvival(int level, int waves, int score, GameMode mode)
{
    // The one-star award serves as the price of a wave: with starGold[0] at 10, twelve waves pay
    // 120.
    ScoreCounter::shared().addMoney(kMoneyGold, getAwardGold(level, 1, mode) * waves, true);
    // Saved here like every other end of a battle, so that the gold of a survival run is not lost.
    UserData::shared().requestSave();
    platform::PlatformServices& services = platform::PlatformServices::shared();
    if (std::find(std::begin(kLeaderboardLevels), std::end(kLeaderboardLevels), level) !=
        std::end(kLeaderboardLevels))
        services.submitScore(leaderboardForLevel(level), score);
    // Each threshold is tested on its own and must be exceeded: 12000 unlocks 2500, 5000 and
    // 10000, while exactly 5000 unlocks only 2500.
    for (int threshold : kSurvivalScoreThresholds)
        if (score > threshold)
            services.unlockAchievement(achievementForSurvivalScore(threshold));
}
