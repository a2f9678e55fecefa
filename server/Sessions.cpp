/*
 * Keeps two maps in step: token to session in the shards, and player to token in _tokenOf. open,
 * expire and onlineCount take _mutex before a shard's mutex, and keeping that order prevents
 * deadlock. check takes only its shard's mutex, so it must not touch _tokenOf or the count.
 */
#include "server/Sessions.h"

#include "server/TokenSource.h"

namespace duel
{
Sessions::Shard& Sessions::shardOf(const std::string& token)
{
    // Tokens are random: their first digit spreads them evenly.
    char c = token.empty() ? '0' : token[0];
    // A token starting with '5' (code 53) lands in shard 53 % 16 = 5.
    return _shards[static_cast<size_t>(c) % _shards.size()];
}

std::string Sessions::open(int64_t playerId, int64_t nowMs)
{
    std::string token = TokenSource::next();
    if (token.empty())
        return token;
    std::lock_guard<std::mutex> lock(_mutex);
    auto old = _tokenOf.find(playerId);
    if (old != _tokenOf.end())
    {
        Shard& shard = shardOf(old->second);
        std::lock_guard<std::mutex> shardLock(shard.mutex);
        shard.byToken.erase(old->second);
    }
    {
        // The old token's shard was unlocked at the end of its block: both tokens may share a
        // shard, and std::mutex cannot be locked twice by one thread.
        Shard& shard = shardOf(token);
        std::lock_guard<std::mutex> shardLock(shard.mutex);
        shard.byToken[token] = Session{playerId, nowMs};
    }
    _tokenOf[playerId] = token;
    _countStale = true;
    return token;
}

std::optional<int64_t> Sessions::check(const std::string& token, int64_t nowMs)
{
    Shard& shard = shardOf(token);
    std::lock_guard<std::mutex> lock(shard.mutex);
    auto it = shard.byToken.find(token);
    if (it == shard.byToken.end())
        return std::nullopt;
    it->second.lastSeenMs = nowMs;
    return it->second.playerId;
}

void Sessions::expire(int64_t nowMs, int64_t idleMs)
{
    std::lock_guard<std::mutex> lock(_mutex);
    for (Shard& shard : _shards)
    {
        std::lock_guard<std::mutex> shardLock(shard.mutex);
        for (auto it = shard.byToken.begin(); it != shard.byToken.end();)
        {
            if (nowMs - it->second.lastSeenMs > idleMs)
            {
                // open leaves a player one session at most, so this entry belongs to the token
                // being dropped.
                _tokenOf.erase(it->second.playerId);
                it = shard.byToken.erase(it);
                _countStale = true;
            }
            else
            {
                ++it;
            }
        }
    }
}

int64_t Sessions::onlineCount(int64_t nowMs, int64_t windowMs)
{
    std::lock_guard<std::mutex> lock(_mutex);
    // check does not mark the count stale, so a player merely seen again shows up after a second
    // at the latest.
    if (!_countStale && nowMs - _countedAtMs < 1000)
        return _onlineCount;
    _onlineCount = 0;
    for (Shard& shard : _shards)
    {
        std::lock_guard<std::mutex> shardLock(shard.mutex);
        for (const auto& [token, session] : shard.byToken)
            _onlineCount += nowMs - session.lastSeenMs <= windowMs ? 1 : 0;
    }
    _countStale = false;
    _countedAtMs = nowMs;
    return _onlineCount;
}
}  // namespace duel
