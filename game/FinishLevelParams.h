#pragma once
// How a battle ended: the numbers the result window, the rewards and the duel report show.
struct FinishLevelParams
{
    // Not set by the board.
    int first = 0;
    // The battle score.
    int score = 0;
    // In-battle money spent on towers and upgrades, less what selling returned.
    int spent = 0;
    // Lives left at the end.
    int lives = 0;
    int startLives = 0;
    int stars = 0;
    // Waves finished.
    int waves = 0;
    // Creeps killed.
    int kills = 0;
};
