/*
 * Drives the launched game for the map tests: it opens the map, taps flags and has a battle
 * played.
 */
#include "tests/world_map/MapLaunch.h"

#include "engine/director/Director.h"
#include "ml/Config.h"
#include "ml/MenuItem.h"
#include "scenes/map/AutoPlayer.h"

namespace td::test
{

MapLayer* MapLaunch::enterMap()
{
    useTutorials(false);
    if (!launch())
        return nullptr;
    // No user gift comes over the battles these tests play.
    Config::shared()["useUsersGift"] = "no";
    openMap();
    return map();
}

void MapLaunch::tapFlag(int index)
{
    // A failed assertion leaves only this helper; the calling test goes on.
    mlMenuItem* flag = map() ? map()->getFlag(index) : nullptr;
    ASSERT_NE(flag, nullptr) << "flag " << index;
    tapAt(centreOf(flag));
    step(kSettle);
}

bool MapLaunch::winBattle()
{
    AutoPlayer::setNextSeed(11);
    IntrusivePtr<AutoPlayer> player = AutoPlayer::create(true, true, 99.f, true);
    if (!player)
        return false;
    player->joinBattle();
    const bool back = stepUntil([] { return AutoPlayer::getInstance() == nullptr && getMap() != nullptr; },
                                kBattleFrames);
    // After a timeout the player is still running. The pointer held here keeps it valid even when
    // its instance is already gone.
    player->stop();
    step(kSettle);
    return back;
}

}  // namespace td::test
