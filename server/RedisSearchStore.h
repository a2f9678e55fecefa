#pragma once
// The players looking for an opponent, in Redis for every server process: the searches are one blob,
// changed under a lock that expires by itself if its holder dies.
#include <functional>

#include "server/RedisClient.h"
#include "server/SearchStore.h"

namespace duel
{
class RedisSearchStore : public SearchStore
{
public:
    RedisSearchStore(RedisClient& redis, std::function<int64_t()> newGameId, int64_t searchSilenceMs)
        : _redis(redis), _newGameId(std::move(newGameId)), _searchSilenceMs(searchSilenceMs)
    {
    }

    SearchReply search(int64_t playerId, int64_t bet, SearchState state, int64_t nowMs) override;
    void expire(int64_t nowMs) override;

private:
    // Runs change on the searches under the lock; false when Redis could not be used.
    bool update(const std::function<void(Matchmaker&)>& change);

    RedisClient& _redis;
    std::function<int64_t()> _newGameId;
    int64_t _searchSilenceMs;
};
}  // namespace duel
