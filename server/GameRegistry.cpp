/*
 * Keeps two maps in step: rooms by game id, and for each player the id of the game last created
 * for them. Looking up a player goes through the second map into the first. Expiry is the step
 * that removes rooms, along with the player entries that still point to them.
 */
#include "server/GameRegistry.h"

namespace duel
{
std::shared_ptr<GameRoom> GameRegistry::create(int64_t gameId, int64_t playerA, int64_t playerB,
                                               int64_t nowMs)
{
    auto room = std::make_shared<GameRoom>(gameId, playerA, playerB, nowMs);
    _rooms[gameId] = room;
    _currentGame[playerA] = gameId;
    _currentGame[playerB] = gameId;
    return room;
}

std::shared_ptr<GameRoom> GameRegistry::find(int64_t gameId) const
{
    auto it = _rooms.find(gameId);
    return it == _rooms.end() ? nullptr : it->second;
}

std::shared_ptr<GameRoom> GameRegistry::currentOf(int64_t playerId) const
{
    auto game = _currentGame.find(playerId);
    if (game == _currentGame.end())
        return nullptr;
    std::shared_ptr<GameRoom> room = find(game->second);
    // A side that left has no current game, even while the room stays for the opponent.
    if (!room || room->isGone(room->sideOf(playerId)))
        return nullptr;
    return room;
}

std::vector<DuelResult> GameRegistry::expire(int64_t nowMs, const Limits& limits)
{
    std::vector<DuelResult> results;
    for (auto it = _rooms.begin(); it != _rooms.end();)
    {
        GameRoom& room = *it->second;
        room.expire(nowMs, limits);
        // Taken before the room can be erased below, so a forfeit decided in this same pass is
        // still returned.
        if (auto result = room.takeResult())
        {
            results.push_back(*result);
            room.changed().notify_all();
        }
        if (!room.abandoned())
        {
            ++it;
            continue;
        }
        room.changed().notify_all();
        for (int side : {0, 1})
        {
            auto current = _currentGame.find(room.playerOf(side));
            // The player may already be in a newer game; that entry must stay.
            if (current != _currentGame.end() && current->second == room.id())
                _currentGame.erase(current);
        }
        // Comes last because room refers to the object this entry holds; erase returns the next
        // position to go on from.
        it = _rooms.erase(it);
    }
    return results;
}
}  // namespace duel
