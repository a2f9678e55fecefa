#pragma once
// The running games in Redis, shared by every server process: each room is a blob under its own key,
// changed under a lock of that key that expires by itself if its holder dies.
#include "server/RedisClient.h"
#include "server/RoomStore.h"

namespace duel
{
class RedisRoomStore : public RoomStore
{
public:
    explicit RedisRoomStore(RedisClient& redis) : _redis(redis) {}

    bool create(const GameRoom& room) override;
    bool update(int64_t gameId, const std::function<void(GameRoom&)>& change) override;
    int64_t currentOf(int64_t playerId) override;
    std::vector<int64_t> ids() override;
    void remove(int64_t gameId) override;
    std::vector<std::optional<GameRoom>> peek(const std::vector<int64_t>& gameIds) override;

private:
    RedisClient& _redis;
};
}  // namespace duel
