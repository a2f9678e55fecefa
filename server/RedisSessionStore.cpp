/*
 * Keeps sessions as expiring token keys, beside a key with each player's newest token and a sorted
 * set of last-seen times. Opening a session replaces the player's token and deletes the one
 * before; checking a token extends its life and refreshes the seen time, which onlineCount reads.
 */
#include "server/RedisSessionStore.h"

#include "server/FieldCheck.h"
#include "server/TokenSource.h"

namespace duel
{
namespace
{
constexpr const char* kSeen = "duel:seen";

std::string tokenKey(const std::string& token)
{
    return "duel:token:" + token;
}
}  // namespace

std::string RedisSessionStore::open(int64_t playerId, int64_t nowMs)
{
    std::string token = TokenSource::next();
    if (token.empty())
        return token;
    std::string player = std::to_string(playerId);
    std::string idle = std::to_string(_idleMs);
    std::vector<RedisReply> replies = _redis.pipeline({
        {"SET", tokenKey(token), player, "PX", idle},
        {"GETSET", "duel:player-token:" + player, token},
        {"PEXPIRE", "duel:player-token:" + player, idle},
        {"ZADD", kSeen, std::to_string(nowMs), player},
    });
    if (!replies[0].ok)
        return {};
    // The player's session before this one ends.
    if (replies[1].ok && !replies[1].nil && replies[1].text != token)
        _redis.command({"DEL", tokenKey(replies[1].text)});
    return token;
}

std::optional<int64_t> RedisSessionStore::check(const std::string& token, int64_t nowMs)
{
    std::string key = tokenKey(token);
    // PEXPIRE on a missing key does nothing, so an expired token is not revived.
    std::vector<RedisReply> replies = _redis.pipeline({{"GET", key}, {"PEXPIRE", key, std::to_string(_idleMs)}});
    if (!replies[0].ok || replies[0].nil)
        return std::nullopt;
    std::optional<int64_t> player = FieldCheck::number(replies[0].text, 1, INT64_MAX);
    if (player)
        _redis.command({"ZADD", kSeen, std::to_string(nowMs), replies[0].text});
    return player;
}

void RedisSessionStore::expire(int64_t nowMs, int64_t idleMs)
{
    // The tokens expire by themselves; the seen times of the long gone are dropped.
    _redis.command({"ZREMRANGEBYSCORE", kSeen, "-inf", std::to_string(nowMs - idleMs)});
}

int64_t RedisSessionStore::onlineCount(int64_t nowMs, int64_t windowMs)
{
    // Each player is one member of the set and counts once. With nowMs 100000 and windowMs 60000,
    // scores from 40000 up are counted.
    RedisReply reply = _redis.command({"ZCOUNT", kSeen, std::to_string(nowMs - windowMs), "+inf"});
    return reply.ok ? reply.integer : 0;
}
}  // namespace duel
