#pragma once
// Login sessions: a random token per signed-in player; a new login replaces the player's old token.
// Not thread safe: the service calls it under its lock.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace duel
{
class Sessions
{
public:
    // A new token for the player (empty when no random token could be made).
    std::string open(int64_t playerId, int64_t nowMs);
    // The player of a live token, which counts as seen now; nothing for an unknown token.
    std::optional<int64_t> check(const std::string& token, int64_t nowMs);
    // Drops sessions idle longer than idleMs.
    void expire(int64_t nowMs, int64_t idleMs);
    // Sessions seen within the window; counted anew at most once a second unless sessions came or went.
    int64_t onlineCount(int64_t nowMs, int64_t windowMs);

private:
    struct Session
    {
        int64_t playerId = 0;
        int64_t lastSeenMs = 0;
    };

    std::unordered_map<std::string, Session> _byToken;
    std::unordered_map<int64_t, std::string> _tokenOf;
    bool _countStale = true;
    int64_t _countedAtMs = 0;
    int64_t _onlineCount = 0;
};
}  // namespace duel
