#pragma once
// What a battle reports to the platform services: analytics events of towers, waves and the end of
// a level, and the level's score to the leaderboard.
#include <string>

#include "game/GameMode.h"

namespace BoardReports
{
// "TurretAtPlace", "TurretUpgrade" or "TurretSell".
void tower(const char* event, const std::string& name, unsigned level, GameMode mode);
void waveStart(int levelIndex, GameMode mode, unsigned waveIndex);
struct LevelEnd
{
    int levelIndex = 0;
    GameMode mode = GameMode::normal;
    int stars = 0;
    int lives = 0;
    int gear = 0;
    long long levelTime = 0;
};
// "LevelFailed" or "LevelComplete"; the first end of the level in its mode also "LevelFirstFinish".
void levelEnd(const LevelEnd& end);
// score x lives, or the score alone in survival.
void leaderboard(int levelIndex, GameMode mode, int score, int lives);
}  // namespace BoardReports
