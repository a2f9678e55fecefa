#pragma once
// Login sessions: a random token per signed-in player. Kept in this process (Sessions) or shared by
// several (RedisSessionStore). Safe to call from several threads.
#include <cstdint>
#include <optional>
#include <string>

namespace duel
{
class SessionStore
{
public:
    virtual ~SessionStore() = default;

    // A new token for the player, ending its previous session (empty when none could be made).
    virtual std::string open(int64_t playerId, int64_t nowMs) = 0;
    // The player of a live token, which counts as seen now; nothing for an unknown token.
    virtual std::optional<int64_t> check(const std::string& token, int64_t nowMs) = 0;
    // Drops sessions idle longer than idleMs.
    virtual void expire(int64_t nowMs, int64_t idleMs) = 0;
    // Sessions seen within the window.
    virtual int64_t onlineCount(int64_t nowMs, int64_t windowMs) = 0;
};
}  // namespace duel
