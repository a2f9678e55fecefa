/*
 * Counts new accounts in Redis under a key holding the hour number and the address, so a new hour
 * starts from zero.
 */
#include "server/RedisAccountLimiter.h"

namespace duel
{
std::string RedisAccountLimiter::keyOf(const std::string& address, int64_t nowMs)
{
    return "duel:accounts:" + std::to_string(nowMs / kWindowMs) + ":" + address;
}

bool RedisAccountLimiter::mayCreate(const std::string& address, int64_t nowMs)
{
    if (_perHour <= 0)
        return true;
    RedisReply reply = _redis.command({"GET", keyOf(address, nowMs)});
    // Without a usable answer from Redis, creation is allowed; a missing counter also means yes.
    return !reply.ok || reply.nil || std::atoll(reply.text.c_str()) < _perHour;
}

void RedisAccountLimiter::created(const std::string& address, int64_t nowMs)
{
    if (_perHour <= 0)
        return;
    std::string key = keyOf(address, nowMs);
    _redis.pipeline({{"INCR", key}, {"PEXPIRE", key, std::to_string(kWindowMs)}});
}
}  // namespace duel
