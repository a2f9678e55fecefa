#pragma once
// The running games by id, and each player's current one. Rooms are shared so that an answer waiting for
// news keeps its room alive after the registry lets it go. Not thread safe: the service calls it under its
// lock.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "server/GameRoom.h"

namespace duel
{
class GameRegistry
{
public:
    std::shared_ptr<GameRoom> create(int64_t gameId, int64_t playerA, int64_t playerB, int64_t nowMs);
    std::shared_ptr<GameRoom> find(int64_t gameId) const;
    // The game the player is still part of (not left), if any.
    std::shared_ptr<GameRoom> currentOf(int64_t playerId) const;
    // Runs every room's expiry, drops rooms that both sides left and returns the results decided meanwhile.
    std::vector<DuelResult> expire(int64_t nowMs, const Limits& limits);
    size_t size() const { return _rooms.size(); }

private:
    std::unordered_map<int64_t, std::shared_ptr<GameRoom>> _rooms;
    std::unordered_map<int64_t, int64_t> _currentGame;  // player id -> game id
};
}  // namespace duel
