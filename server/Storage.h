#pragma once
// Where players, ratings and counts live. The embedded default is SqliteStorage; a shared database behind
// the same interface lets several server machines use one set of players (see the README).
// Implementations are safe to call from several threads.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace duel
{
struct PlayerRecord
{
    int64_t id = 0;
    std::string nickname;
    int64_t score = 0;
    int64_t gameCount = 0;
    int64_t winCount = 0;
};

// One decided round of one game; (gameId, round) is recorded at most once.
struct DuelResult
{
    int64_t gameId = 0;
    int64_t round = 0;
    int64_t winnerId = 0;
    int64_t loserId = 0;
    // Both sides played the round: only then does it change ratings and counts.
    bool rated = true;
    int64_t decidedAtMs = 0;  // wall-clock milliseconds; repeated games within a day count for less
};

enum class LoginStatus
{
    created,
    found,
    deviceMismatch,  // the account is bound to another device
    notCreated,      // no such account, and a new one was not allowed
    failed,          // the storage could not answer
};

enum class RecordStatus
{
    applied,    // stored by this call
    duplicate,  // that round was stored before
    failed,     // not stored; asking again may succeed
};

struct LoginResult
{
    LoginStatus status = LoginStatus::failed;
    int64_t playerId = 0;
};

class Storage
{
public:
    static constexpr int64_t kStartScore = 1000;

    virtual ~Storage() = default;

    static constexpr int64_t kDayMs = 24 * 60 * 60 * 1000;

    // Finds the account of clientId or, when mayCreate, creates it bound to deviceHash. A non-empty
    // nickname replaces the stored one; a new account without one is called "player" + its id.
    virtual LoginResult login(const std::string& clientId, const std::string& deviceHash,
                              const std::string& nickname, bool mayCreate = true) = 0;
    virtual std::optional<PlayerRecord> player(int64_t id) = 0;
    // 1-based place in the leaderboard order (score descending, then id ascending); 0 when unknown.
    virtual int64_t rank(int64_t id) = 0;
    // The leaderboard from place skip + 1, at most count players.
    virtual std::vector<PlayerRecord> top(int64_t count, int64_t skip) = 0;
    virtual int64_t playerCount() = 0;
    // A game id never handed out before (also across restarts and machines); 0 when the storage fails.
    virtual int64_t newGameId() = 0;
    // Applies a result to both ratings and counts, unless that round was recorded already: the rating
    // step halves with each result between the same two players within the day before. Applied means
    // stored for good (committed), by this call or an earlier one.
    virtual RecordStatus recordResult(const DuelResult& result) = 0;
};
}  // namespace duel
