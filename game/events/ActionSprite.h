#pragma once
// An empty sprite on the board's map at a point, running a copy of an action (a burst, a flash).
#include "engine/base/Types.h"

namespace engine
{
class Action;
}
class GameBoard;

void showActionSprite(GameBoard& board, engine::Action* action, const engine::Point& at, int z);
