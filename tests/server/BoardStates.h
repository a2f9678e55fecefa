#pragma once
// Board-state texts as the game writes them, for the server tests.
#include <string>

namespace duel::test
{
// A snapshot with one creep, one tower and one hero; health, state and score as given.
std::string boardState(int sequence, int session, int health, int state = 0, int score = 0);
}  // namespace duel::test
