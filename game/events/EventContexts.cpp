/*
 * Maps node extensions to boards in one static table; boardOf() asks a unit for its board first
 * and looks in the table for other contexts.
 */
#include "game/events/EventContexts.h"

#include <map>

#include "game/unit/Unit.h"

namespace
{
std::map<NodeExt*, GameBoard*>& bound()
{
    static std::map<NodeExt*, GameBoard*> contexts;
    return contexts;
}
}  // namespace

namespace EventContexts
{

void bind(NodeExt* context, GameBoard* board)
{
    if (context)
        bound()[context] = board;
}

void unbind(GameBoard* board)
{
    // erase() gives the next entry, so the walk survives the removal of the current one.
    for (auto entry = bound().begin(); entry != bound().end();)
        entry = entry->second == board ? bound().erase(entry) : std::next(entry);
}

GameBoard* boardOf(NodeExt* context)
{
    if (auto* unit = dynamic_cast<Unit*>(context))
        return unit->getGameBoard();
    // A null context ends as null here, since bind() stores no null key.
    auto entry = bound().find(context);
    return entry == bound().end() ? nullptr : entry->second;
}

}  // namespace EventContexts
