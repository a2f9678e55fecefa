#pragma once
// The rooms of one process, each behind its own lock, so that games never wait for each other.
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "server/RoomStore.h"

namespace duel
{
class LocalRoomStore : public RoomStore
{
public:
    bool create(const GameRoom& room) override;
    bool update(int64_t gameId, const std::function<void(GameRoom&)>& change) override;
    int64_t currentOf(int64_t playerId) override;
    std::vector<int64_t> ids() override;
    void remove(int64_t gameId) override;

private:
    struct Entry
    {
        explicit Entry(const GameRoom& room) : room(room) {}
        std::mutex mutex;
        GameRoom room;
    };

    std::shared_mutex _mutex;  // guards the maps, never held while a room is changed
    std::unordered_map<int64_t, std::shared_ptr<Entry>> _rooms;
    std::unordered_map<int64_t, int64_t> _currentGame;  // player id -> game id
};
}  // namespace duel
