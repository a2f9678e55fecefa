#pragma once
// The kind of battle: which waves and parameters of the level file apply, what playing costs and
// what winning pays.
enum class GameMode : int
{
    normal = 1,
    hard = 2,
    survival = 3,
    multiplayer = 4,
};
