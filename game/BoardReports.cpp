/*
 * Turns the events of a battle into text parameters for the platform services' log, and submits
 * the score of a level. Tower, wave and level-end reports pass through send, while leaderboard
 * calls the services directly. levelEnd also uses the shared user data to remember which first
 * finishes were already reported.
 */
#include "game/BoardReports.h"

#include "game/LevelParams.h"
#include "ml/Conversions.h"
#include "platform/PlatformServices.h"
#include "support/UserData.h"

namespace
{

// Modes other than hard read as "normal", survival and multiplayer included.
std::string modeText(GameMode mode)
{
    return mode == GameMode::hard ? "hard" : "normal";
}

void send(const std::string& event, const platform::PlatformServices::Params& params)
{
    // The event's name also travels among the parameters. It is added to a copy, so levelEnd can
    // send its own map twice.
    platform::PlatformServices::Params all = params;
    all["event"] = event;
    platform::PlatformServices::shared().logEvent(event, all);
}

}  // namespace

namespace BoardReports
{

void tower(const char* event, const std::string& name, unsigned level, GameMode mode)
{
    send(event, {{"tower", name}, {"level", toStr(static_cast<int>(level))}, {"mode", modeText(mode)}});
}

void waveStart(int levelIndex, GameMode mode, unsigned waveIndex)
{
    send("WaveStart", {{"level", toStr(levelIndex)},
                       {"mode", modeText(mode)},
                       {"waveindex", toStr(static_cast<int>(waveIndex))}});
}

void levelEnd(const LevelEnd& end)
{
    UserData& record = UserData::shared();
    platform::PlatformServices::Params params = {
        {"level", toStr(end.levelIndex)},
        {"mode", modeText(end.mode)},
        {"stars", toStr(end.stars)},
        {"health", toStr(end.lives)},
        {"gear", toStr(end.gear)},
        {"gametime", toStr(record.get("gametime", 0))},
        {"leveltime", toStr(static_cast<int>(end.levelTime))},
    };
    // Lives alone decide the result; the stars are only reported.
    const bool won = end.lives > 0;
    send(won ? "LevelComplete" : "LevelFailed", params);
    // Level index 3 in normal mode ends in "3_mode_1". The other modes share the ending "_mode_2",
    // so a first finish in hard also uses up the one for survival.
    const std::string key = "GameBoard_event_levelFinished_flurry" + toStr(end.levelIndex) + "_mode_" +
                            (end.mode == GameMode::normal ? "1" : "2");
    if (record.get(key, false))
        return;
    params["win"] = toStr(won);
    send("LevelFirstFinish", params);
    // Written for a lost battle too, since the first end counts whatever its result.
    record.write(key, true);
}

void leaderboard(int levelIndex, GameMode mode, int score, int lives)
{
    // Widened before multiplying, so a large score times the lives can't overflow an int.
    const long long value = mode == GameMode::survival ? score : static_cast<long long>(score) * lives;
    platform::PlatformServices::shared().submitScore(LevelParams::leaderboardForLevel(levelIndex), value);
}

}  // namespace BoardReports
