#include "server/Sessions.h"

#include "server/TokenSource.h"

namespace duel
{
std::string Sessions::open(int64_t playerId, int64_t nowMs)
{
    std::string token = TokenSource::next();
    if (token.empty())
        return token;
    std::lock_guard<std::mutex> lock(_mutex);
    auto old = _tokenOf.find(playerId);
    if (old != _tokenOf.end())
        _byToken.erase(old->second);
    _byToken[token] = Session{playerId, nowMs};
    _tokenOf[playerId] = token;
    _countStale = true;
    return token;
}

std::optional<int64_t> Sessions::check(const std::string& token, int64_t nowMs)
{
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _byToken.find(token);
    if (it == _byToken.end())
        return std::nullopt;
    it->second.lastSeenMs = nowMs;
    return it->second.playerId;
}

void Sessions::expire(int64_t nowMs, int64_t idleMs)
{
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto it = _byToken.begin(); it != _byToken.end();)
    {
        if (nowMs - it->second.lastSeenMs > idleMs)
        {
            _tokenOf.erase(it->second.playerId);
            it = _byToken.erase(it);
            _countStale = true;
        }
        else
        {
            ++it;
        }
    }
}

int64_t Sessions::onlineCount(int64_t nowMs, int64_t windowMs)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_countStale && nowMs - _countedAtMs < 1000)
        return _onlineCount;
    _onlineCount = 0;
    for (const auto& [token, session] : _byToken)
        _onlineCount += nowMs - session.lastSeenMs <= windowMs ? 1 : 0;
    _countStale = false;
    _countedAtMs = nowMs;
    return _onlineCount;
}
}  // namespace duel
