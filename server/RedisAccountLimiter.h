#pragma once
#include "server/AccountLimiter.h"
#include "server/RedisClient.h"

namespace duel
{
// New accounts per address in Redis, counted per clock hour for every server process; perHour 0 means
// no limit.
class RedisAccountLimiter : public AccountLimiter
{
public:
    RedisAccountLimiter(RedisClient& redis, int64_t perHour) : _redis(redis), _perHour(perHour) {}

    bool mayCreate(const std::string& address, int64_t nowMs) override;
    void created(const std::string& address, int64_t nowMs) override;

private:
    static std::string keyOf(const std::string& address, int64_t nowMs);

    RedisClient& _redis;
    int64_t _perHour;
};
}  // namespace duel
