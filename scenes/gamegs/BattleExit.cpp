/*
 * Sends the end of a battle to one handler shared by the whole program, or closes the level when
 * none is set, and counts the campaign's locations.
 */
#include "scenes/gamegs/BattleExit.h"

#include <utility>

#include "game/LevelParams.h"
#include "scenes/gamegs/GameScene.h"
#include "support/UserData.h"

namespace
{
BattleExitHandler& handler()
{
    static BattleExitHandler exitHandler;
    return exitHandler;
}
}  // namespace

void setBattleExitHandler(BattleExitHandler exitHandler)
{
    handler() = std::move(exitHandler);
}

void leaveBattle(GameScene& scene, BattleExit exit)
{
    if (handler())
        handler()(scene, exit);
    else
        scene.closeLevel();
}

int battleLocationsCount()
{
    const int stored = UserData::shared().get("locations_count", 0);
    // Zero or less counts as nothing stored.
    return stored > 0 ? stored : LevelParams::shared().getLevelCount();
}
