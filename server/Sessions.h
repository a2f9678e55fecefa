#pragma once
// The sessions of one process: a new login replaces the player's old token. Tokens are spread over a few
// independently locked shards, since every request checks one. The online count is counted anew at most
// once a second unless sessions came or went.
#include <array>
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "server/SessionStore.h"

namespace duel
{
class Sessions : public SessionStore
{
public:
    std::string open(int64_t playerId, int64_t nowMs) override;
    std::optional<int64_t> check(const std::string& token, int64_t nowMs) override;
    void expire(int64_t nowMs, int64_t idleMs) override;
    int64_t onlineCount(int64_t nowMs, int64_t windowMs) override;

private:
    struct Session
    {
        int64_t playerId = 0;
        int64_t lastSeenMs = 0;
    };
    struct Shard
    {
        std::mutex mutex;
        std::unordered_map<std::string, Session> byToken;
    };

    Shard& shardOf(const std::string& token);

    std::array<Shard, 16> _shards;
    std::mutex _mutex;  // guards the players' tokens and the count
    std::unordered_map<int64_t, std::string> _tokenOf;
    std::atomic<bool> _countStale{true};
    int64_t _countedAtMs = 0;
    int64_t _onlineCount = 0;
};
}  // namespace duel
