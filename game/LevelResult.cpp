/*
 * Rates a battle by the lives left and writes a win to the player record. The caller passes the
 * stars on to recordWin, whose achievements go through once(), so replaying a level does not send
 * them again.
 */
#include "game/LevelResult.h"

#include <string>

#include "ml/Conversions.h"
#include "support/Achievements.h"
#include "support/UserData.h"

namespace
{

// Sends the achievement and sets the record key the first time the condition holds.
void once(bool condition, const std::string& name, int levelIndex)
{
    UserData& record = UserData::shared();
    // The level is part of the key but not of the achievement name, so each level can add 1 to the
    // same achievement.
    const std::string key = name + toStr(levelIndex);
    if (!condition || record.get(key, false))
        return;
    Achievements::shared().process(name, 1);
    record.write(key, true);
}

}  // namespace

namespace LevelResult
{

// With thresholds 1, 10 and 18, twelve lives give 2 stars.
int stars(int lives, const std::array<int, 3>& thresholds)
{
    if (lives < 1)
        return 0;
    int result = 0;
    for (int i = 0; i < 3; ++i)
        if (lives >= thresholds[static_cast<size_t>(i)])
            result = i + 1;
    return result;
}

void recordWin(int levelIndex, GameMode mode, int stars)
{
    UserData& record = UserData::shared();
    if (mode != GameMode::multiplayer)
    {
        record.level_complite(levelIndex);
        record.level_setScoresByIndex(levelIndex, stars);
    }
    const bool normal = mode == GameMode::normal;
    once(true, normal ? "level_successfull" : "level_successfull_hard", levelIndex);
    once(stars == 3, normal ? "level_star3normal" : "level_star3hard", levelIndex);
    // This name is the same in all modes, so a level counts once here even if three stars are won
    // in both normal and hard.
    once(stars == 3, "level_3star", levelIndex);
}

}  // namespace LevelResult
