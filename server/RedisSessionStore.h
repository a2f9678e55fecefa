#pragma once
// Login sessions in Redis, honoured by every server process: a token key that expires when idle, each
// player's current token, and the times players were last seen, for the online count.
#include "server/RedisClient.h"
#include "server/SessionStore.h"

namespace duel
{
class RedisSessionStore : public SessionStore
{
public:
    RedisSessionStore(RedisClient& redis, int64_t idleMs) : _redis(redis), _idleMs(idleMs) {}

    std::string open(int64_t playerId, int64_t nowMs) override;
    std::optional<int64_t> check(const std::string& token, int64_t nowMs) override;
    void expire(int64_t nowMs, int64_t idleMs) override;
    int64_t onlineCount(int64_t nowMs, int64_t windowMs) override;

private:
    RedisClient& _redis;
    int64_t _idleMs;
};
}  // namespace duel
