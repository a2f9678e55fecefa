#pragma once
// Where the running games live: in this process (LocalRoomStore) or shared by several (RedisRoomStore).
// Each room is changed by one caller at a time; nothing else is locked meanwhile.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "server/GameRoom.h"

namespace duel
{
class RoomStore
{
public:
    virtual ~RoomStore() = default;

    // Keeps the room of a newly formed game; it becomes both players' current game.
    virtual bool create(const GameRoom& room) = 0;
    // Runs change once on the room with that id, which nobody else changes meanwhile; false (change not
    // run, or its result not kept) when there is no such room or the store failed.
    virtual bool update(int64_t gameId, const std::function<void(GameRoom&)>& change) = 0;
    // The latest game the player joined (0 for none); it may have been left since.
    virtual int64_t currentOf(int64_t playerId) = 0;
    virtual std::vector<int64_t> ids() = 0;
    // Forgets a room that both sides left.
    virtual void remove(int64_t gameId) = 0;
    // Copies of the rooms as they are now, unlocked, where reading is cheaper than changing (the expiry
    // then changes only those that need it); empty when the store offers none.
    virtual std::vector<std::optional<GameRoom>> peek(const std::vector<int64_t>& gameIds) { return {}; }
};
}  // namespace duel
