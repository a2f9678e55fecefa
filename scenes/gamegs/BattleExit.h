#pragma once
// Where the windows at the end of a battle lead: back to the screen that launched it, or on to the
// next level. Both go back through the loading scene to that screen (the level list, which then shows
// the next level open) unless a handler is set; the world map sets one to take the player on.
#include <functional>

class GameScene;

enum class BattleExit
{
    back,
    nextLevel,
};

using BattleExitHandler = std::function<void(GameScene& scene, BattleExit exit)>;

// An empty handler restores the default.
void setBattleExitHandler(BattleExitHandler handler);
void leaveBattle(GameScene& scene, BattleExit exit);
// The number of locations of the campaign: the record's "locations_count", which the world map
// stores, or the levels of the level catalogue while it has stored none.
int battleLocationsCount();
