#pragma once
// The level catalogue, "ini/levels.xml": what playing each level costs, what winning it pays, a
// summary of each level file for the launch screens, and the duel stakes. It also moves the money
// that brackets a battle: the entry price at the start, the rewards and stars at the end.
#include <array>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/GameMode.h"
#include "ml/Singlton.h"

class CatalogueReader;

class LevelParams : public Singlton<LevelParams>
{
public:
    struct Level
    {
        // What playing the level costs and what its file holds, in one mode.
        struct Mode
        {
            int fuel = 0;
            int gold = 0;
            int waves = 0;
            int lives = 0;
            int startMoney = 0;
            int tickets = 0;
            // Comma-separated names of the towers not offered.
            std::string exclude;
        };
        struct Hard : Mode
        {
            int maxStars = 0;
            int goldAward = 0;
        };

        // The gold paid for winning with 1, 2 or 3 stars.
        std::array<int, 3> starGold{1, 1, 1};
        Mode normal;
        Hard hard;
    };

    struct MultiplayerBet
    {
        // The money kind staked and won (gold, fuel or tickets).
        int kind = 0;
        int cost = 0;
        int award = 0;
    };

    // Reads the catalogue and the level files, and grants the start gold once per player record.
    void onCreate() override;

    // Level lookups take the 0-based level index.
    int getMaxStars(int level, GameMode mode) const;
    int getAwardGold(int level, int stars, GameMode mode) const;
    int getTickets(int level, GameMode mode) const;
    // The money kind and amount that playing costs; kind -1 and cost 0 when the level is free.
    void getPayForLevel(int level, GameMode mode, int& kind, int& cost) const;
    int getStartGear(int level, GameMode mode) const;
    int getWaveCount(int level, GameMode mode) const;
    int getLives(int level, GameMode mode) const;
    std::string getExclude(int level, GameMode mode) const;

    int getMultiplayerCount() const { return static_cast<int>(_multiplayerBet.size()); }
    MultiplayerBet getMultiplayerBet(int index) const;
    // Chooses the bet of the next duel.
    void setPayForMultiplayer(int index);
    int getCurrentBetIndex() const { return _currentBetIndex; }
    int getStartGold() const { return _startGold; }
    int getLevelCount() const { return static_cast<int>(_levels.size()); }
    // The catalogue entry, or null.
    const Level* level(int index) const;

    // The battle's start: takes the entry price and saves the record.
    void onLevelStarted(int level, GameMode mode);
    // The end of a battle other than survival (stars 0 after a loss): rewards, tickets and new stars.
    void onLevelFinished(int level, int stars, GameMode mode);
    // The end of a survival battle: gold per finished wave, then the score to the game services.
    void onLevelFinishedSurvival(int level, int waves, int score, GameMode mode);

    // "ini/maps/map" + index + ".xml".
    static std::string mapFileForLevel(int index);
    // The game-services ids for survival scores.
    static std::string leaderboardForLevel(int index);
    static std::string achievementForSurvivalScore(int threshold);

private:
    void loadLevels();
    void loadLevel(const CatalogueReader& reader, const pugi::xml_node& element, Level& level) const;
    void loadLevelFile(int index, Level& level) const;
    void loadBets(const CatalogueReader& reader, const pugi::xml_node& bets);
    void loadStartGold();
    void grantStartGold() const;
    // The level, or null after showing the error "Sorry, I have not " + what + " for level [index]".
    const Level* levelOrError(int index, const char* what) const;
    // A value of the level's part for normal or hard mode; zero for other modes and unknown levels
    // (logged).
    template <class T>
    T campaignValue(int index, GameMode mode, T Level::Mode::*field) const;
    // The current bet, or null (logged) when the catalogue has no such bet.
    const MultiplayerBet* currentBet() const;
    int fuelPrice(int level, GameMode mode) const;
    int goldPrice(int level, GameMode mode) const;
    void creditStars(int level, int stars, GameMode mode) const;

    std::map<int, Level> _levels;
    std::vector<MultiplayerBet> _multiplayerBet;
    int _currentBetIndex = 0;
    int _startGold = 0;
};
