/*
 * Keeps game rooms in memory, with an index from each player to the current game. One lock guards
 * both maps and each room has its own mutex, so work on one room does not hold up the others.
 */
#include "server/LocalRoomStore.h"

namespace duel
{
bool LocalRoomStore::create(const GameRoom& room)
{
    auto entry = std::make_shared<Entry>(room);
    std::unique_lock<std::shared_mutex> lock(_mutex);
    _rooms[room.id()] = entry;
    // Replaces an earlier game of the player, whose room stays stored until removed.
    _currentGame[room.playerOf(0)] = room.id();
    _currentGame[room.playerOf(1)] = room.id();
    return true;
}

bool LocalRoomStore::update(int64_t gameId, const std::function<void(GameRoom&)>& change)
{
    std::shared_ptr<Entry> entry;
    {
        std::shared_lock<std::shared_mutex> lock(_mutex);
        auto it = _rooms.find(gameId);
        if (it == _rooms.end())
            return false;
        // The shared pointer keeps the room alive after the map lock is released. The change must
        // not call back into the store, since remove() holds the map lock while it waits for a
        // room.
        entry = it->second;
    }
    std::lock_guard<std::mutex> lock(entry->mutex);
    change(entry->room);
    return true;
}

int64_t LocalRoomStore::currentOf(int64_t playerId)
{
    std::shared_lock<std::shared_mutex> lock(_mutex);
    auto it = _currentGame.find(playerId);
    return it == _currentGame.end() ? 0 : it->second;
}

std::vector<int64_t> LocalRoomStore::ids()
{
    std::shared_lock<std::shared_mutex> lock(_mutex);
    std::vector<int64_t> ids;
    ids.reserve(_rooms.size());
    for (const auto& entry : _rooms)
        ids.push_back(entry.first);
    return ids;
}

void LocalRoomStore::remove(int64_t gameId)
{
    std::unique_lock<std::shared_mutex> lock(_mutex);
    auto it = _rooms.find(gameId);
    if (it == _rooms.end())
        return;
    std::lock_guard<std::mutex> roomLock(it->second->mutex);
    for (int side : {0, 1})
    {
        auto current = _currentGame.find(it->second->room.playerOf(side));
        // A player may have moved on: removing game 5 leaves the entry alone if it already says 6.
        if (current != _currentGame.end() && current->second == gameId)
            _currentGame.erase(current);
    }
    _rooms.erase(it);
}
}  // namespace duel
