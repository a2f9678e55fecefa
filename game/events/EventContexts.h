#pragma once
// Which board a level's event lists act on: a board binds the node extension that runs its level file's
// lists while its level is loaded. Units find their board themselves.
class GameBoard;
class NodeExt;

namespace EventContexts
{
void bind(NodeExt* context, GameBoard* board);
// Forgets every context of the board.
void unbind(GameBoard* board);
// The board of a unit, or the board bound to the context; null when none.
GameBoard* boardOf(NodeExt* context);
}  // namespace EventContexts
