/*
 * Stores players, scores and duel results in PostgreSQL through one connection guarded by one
 * mutex. The query methods take the lock and call run, which executes a prepared statement by name
 * and gives an empty Result on failure; connect, run and the Locked helpers expect the lock to be
 * held. Logins and results are wrapped in a transaction, and a flag tells run that one is open.
 * Schema and statements are set up again on each new connection, as prepared statements belong to
 * a session.
 */
#include "server/PgStorage.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "server/Log.h"
#include "server/Rating.h"

namespace duel
{
namespace
{
// Two processes may start at once: the schema is made in one transaction under an advisory lock that holds
// until it commits.
constexpr const char* kSchema =
    "BEGIN; SELECT pg_advisory_xact_lock(701901);"
    "CREATE TABLE IF NOT EXISTS players("
    " id BIGSERIAL PRIMARY KEY, client_id TEXT NOT NULL UNIQUE, device_hash TEXT NOT NULL,"
    " nickname TEXT NOT NULL, score BIGINT NOT NULL, game_count BIGINT NOT NULL DEFAULT 0,"
    " win_count BIGINT NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS players_rank ON players(score DESC, id);"
    "CREATE SEQUENCE IF NOT EXISTS game_ids;"
    "CREATE TABLE IF NOT EXISTS results(game_id BIGINT NOT NULL, round BIGINT NOT NULL,"
    " winner BIGINT NOT NULL, loser BIGINT NOT NULL, created_ms BIGINT NOT NULL, PRIMARY KEY(game_id, round));"
    "CREATE INDEX IF NOT EXISTS results_pair ON results(winner, loser, created_ms);"
    "COMMIT;";

struct Statement
{
    const char* name;
    const char* sql;
};

// The name is what run is given, and its parameters fill $1, $2 and so on in order. Both inserts
// return a row only when one was written, so success with no rows means a conflict.
const Statement kStatements[] = {
    {"find_client", "SELECT id, device_hash FROM players WHERE client_id = $1"},
    {"insert_player",
     "INSERT INTO players(client_id, device_hash, nickname, score) VALUES($1, $2, $3, $4) "
     "ON CONFLICT (client_id) DO NOTHING RETURNING id"},
    {"set_nickname", "UPDATE players SET nickname = $2 WHERE id = $1"},
    {"find_player", "SELECT id, nickname, score, game_count, win_count FROM players WHERE id = $1"},
    {"lock_player", "SELECT score FROM players WHERE id = $1 FOR UPDATE"},
    {"rank",
     "SELECT COUNT(*) FROM players, (SELECT score AS s FROM players WHERE id = $1) mine "
     "WHERE score > s OR (score = s AND id < $1)"},
    {"top", "SELECT id, nickname, score, game_count, win_count FROM players ORDER BY score DESC, id ASC "
            "LIMIT $1 OFFSET $2"},
    {"count", "SELECT COUNT(*) FROM players"},
    {"new_game", "SELECT nextval('game_ids')"},
    {"insert_result",
     "INSERT INTO results(game_id, round, winner, loser, created_ms) VALUES($1, $2, $3, $4, $5) "
     "ON CONFLICT DO NOTHING RETURNING game_id"},
    {"repeats",
     "SELECT COUNT(*) FROM results WHERE created_ms > $3 AND "
     "((winner = $1 AND loser = $2) OR (winner = $2 AND loser = $1))"},
    {"add_win", "UPDATE players SET score = score + $2, game_count = game_count + 1, win_count = win_count + 1 "
                "WHERE id = $1"},
    {"add_loss", "UPDATE players SET score = GREATEST(0, score - $2), game_count = game_count + 1 WHERE id = $1"},
    {"begin", "BEGIN"},
    {"commit", "COMMIT"},
    {"rollback", "ROLLBACK"},
};
}  // namespace

// A query result, freed when it goes; empty when the query failed.
class PgStorage::Result
{
public:
    explicit Result(PGresult* result = nullptr) : _result(result) {}
    // Emptying the source makes sure the result is cleared once; PQclear ignores null.
    Result(Result&& other) noexcept : _result(other._result) { other._result = nullptr; }
    Result& operator=(Result&&) = delete;
    ~Result() { PQclear(_result); }

    explicit operator bool() const { return _result != nullptr; }
    int rows() const { return _result ? PQntuples(_result) : 0; }
    std::string text(int row, int column) const { return PQgetvalue(_result, row, column); }
    int64_t integer(int row, int column) const { return std::atoll(PQgetvalue(_result, row, column)); }

private:
    PGresult* _result;
};

PgStorage::~PgStorage()
{
    if (_db)
        PQfinish(_db);
}

bool PgStorage::open(const std::string& conninfo)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _conninfo = conninfo;
    return connect();
}

bool PgStorage::connect()
{
    if (_db)
        PQfinish(_db);
    // A failed attempt still gives a handle, which holds the error text and has to be finished, so
    // it stays in _db for the next connect or the destructor.
    _db = PQconnectdb(_conninfo.c_str());
    if (PQstatus(_db) != CONNECTION_OK)
    {
        // The connection string may hold a password: only the server's message is logged.
        log("storage: cannot connect to PostgreSQL: %s", PQerrorMessage(_db));
        return false;
    }
    // Without this, libpq prints to standard error the notices that CREATE IF NOT EXISTS raises
    // for tables already there.
    PQsetNoticeProcessor(_db, [](void*, const char*) {}, nullptr);
    return exec(kSchema) && prepareAll();
}

bool PgStorage::exec(const char* sql)
{
    PGresult* result = PQexec(_db, sql);
    bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    if (!ok)
        log("storage: schema failed: %s", PQerrorMessage(_db));
    PQclear(result);
    return ok;
}

bool PgStorage::prepareAll()
{
    for (const Statement& statement : kStatements)
    {
        // No parameter types are given: the server infers them from the SQL, so run can send every
        // value as text.
        PGresult* result = PQprepare(_db, statement.name, statement.sql, 0, nullptr);
        bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        if (!ok)
        {
            log("storage: cannot prepare %s: %s", statement.name, PQerrorMessage(_db));
            return false;
        }
    }
    return true;
}

PgStorage::Result PgStorage::run(const char* name, const std::vector<std::string>& params)
{
    // A broken connection is made anew, but never inside a transaction: that one fails as a whole.
    bool beginning = std::string_view(name) == "begin";
    bool ending = std::string_view(name) == "commit" || std::string_view(name) == "rollback";
    if (PQstatus(_db) != CONNECTION_OK && (_inTransaction || !connect()))
    {
        // After a connection is lost between begin and commit, statements give empty results up to
        // the closing one, which clears the flag so that a later call may connect again.
        _inTransaction = _inTransaction && !ending;
        return Result();
    }
    _inTransaction = beginning || (_inTransaction && !ending);
    std::vector<const char*> values;
    for (const std::string& param : params)
        values.push_back(param.c_str());
    // Null lengths and formats mean zero-terminated text, and the last 0 asks for text back, which
    // text() and integer() rely on.
    PGresult* result = PQexecPrepared(_db, name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
    ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return Result(result);
    log("storage: %s failed: %s", name, PQerrorMessage(_db));
    PQclear(result);
    return Result();
}

LoginResult PgStorage::login(const std::string& clientId, const std::string& deviceHash, const std::string& nickname,
                             bool mayCreate)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (!run("begin", {}))
        return {};
    LoginResult result = loginLocked(clientId, deviceHash, nickname, mayCreate);
    // Only a failed login rolls back; a device mismatch or an account not created has written
    // nothing and simply commits. When the commit fails, the result found so far is not reported.
    if (!run(result.status == LoginStatus::failed ? "rollback" : "commit", {}))
        return {};
    return result;
}

LoginResult PgStorage::loginLocked(const std::string& clientId, const std::string& deviceHash,
                                   const std::string& nickname, bool mayCreate)
{
    LoginResult result;
    Result found = run("find_client", {clientId});
    if (!found)
        return {};
    if (found.rows() > 0)
    {
        result.playerId = found.integer(0, 0);
        result.status = found.text(0, 1) == deviceHash ? LoginStatus::found : LoginStatus::deviceMismatch;
        // Returns before the nickname update, so a login from a different device cannot rename the
        // account.
        if (result.status == LoginStatus::deviceMismatch)
            return result;
    }
    else if (!mayCreate)
    {
        return {LoginStatus::notCreated, 0};
    }
    else
    {
        Result inserted = run("insert_player", {clientId, deviceHash, nickname, std::to_string(kStartScore)});
        // Another process made the account meanwhile: its login settles the device.
        if (!inserted || inserted.rows() == 0)
            return {};
        result.playerId = inserted.integer(0, 0);
        result.status = LoginStatus::created;
    }
    // The fallback name needs the id, known only after the insert: id 42 becomes "player42". An
    // existing account that sends an empty nickname keeps its stored one.
    std::string shown = nickname;
    if (shown.empty() && result.status == LoginStatus::created)
        shown = "player" + std::to_string(result.playerId);
    if (!shown.empty() && !run("set_nickname", {std::to_string(result.playerId), shown}))
        return {};
    return result;
}

std::optional<PlayerRecord> PgStorage::player(int64_t id)
{
    std::lock_guard<std::mutex> lock(_mutex);
    Result found = run("find_player", {std::to_string(id)});
    if (found.rows() == 0)
        return std::nullopt;
    return PlayerRecord{found.integer(0, 0), found.text(0, 1), found.integer(0, 2), found.integer(0, 3),
                        found.integer(0, 4)};
}

int64_t PgStorage::rank(int64_t id)
{
    std::lock_guard<std::mutex> lock(_mutex);
    // For an unknown id the rank query counts 0 players, which would come out as rank 1, so
    // existence is checked first.
    if (run("find_player", {std::to_string(id)}).rows() == 0)
        return 0;
    // Counts the players ahead and adds one. With scores 100, 90 and 90 for ids 1, 2 and 3, player
    // 3 has two ahead and gets rank 3.
    Result rank = run("rank", {std::to_string(id)});
    return rank.rows() > 0 ? rank.integer(0, 0) + 1 : 0;
}

std::vector<PlayerRecord> PgStorage::top(int64_t count, int64_t skip)
{
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<PlayerRecord> players;
    // The order is the same as in rank, score down and then id up, so with a skip of 10 the first
    // row has rank 11.
    Result top = run("top", {std::to_string(count), std::to_string(skip)});
    for (int row = 0; row < top.rows(); ++row)
        players.push_back(
            {top.integer(row, 0), top.text(row, 1), top.integer(row, 2), top.integer(row, 3), top.integer(row, 4)});
    return players;
}

int64_t PgStorage::playerCount()
{
    std::lock_guard<std::mutex> lock(_mutex);
    Result count = run("count", {});
    return count.rows() > 0 ? count.integer(0, 0) : 0;
}

int64_t PgStorage::newGameId()
{
    std::lock_guard<std::mutex> lock(_mutex);
    // A sequence hands out each value once across processes and does not take it back on a
    // rollback. It starts at 1, which leaves 0 free to mean failure.
    Result id = run("new_game", {});
    return id.rows() > 0 ? id.integer(0, 0) : 0;
}

RecordStatus PgStorage::recordResult(const DuelResult& result)
{
    // A player against himself or an unrated duel changes no score and is reported as a duplicate
    // without a query.
    if (result.winnerId == result.loserId || !result.rated)
        return RecordStatus::duplicate;
    std::lock_guard<std::mutex> lock(_mutex);
    if (!run("begin", {}))
        return RecordStatus::failed;
    bool applied = false;
    bool ok = recordLocked(result, applied);
    // The run call stands first so that the rollback is sent even when ok is false.
    if (!run(ok ? "commit" : "rollback", {}) || !ok)
    {
        log("storage: result of game %lld round %lld not recorded", static_cast<long long>(result.gameId),
            static_cast<long long>(result.round));
        return RecordStatus::failed;
    }
    return applied ? RecordStatus::applied : RecordStatus::duplicate;
}

bool PgStorage::recordLocked(const DuelResult& result, bool& applied)
{
    std::string winner = std::to_string(result.winnerId);
    std::string loser = std::to_string(result.loserId);
    // Counted before the insert, so this duel is not among its own repeats. Wins in both
    // directions between the two count, if later than kDayMs before the decision.
    Result repeats = run("repeats", {winner, loser, std::to_string(result.decidedAtMs - kDayMs)});
    Result inserted = run("insert_result", {std::to_string(result.gameId), std::to_string(result.round), winner, loser,
                                            std::to_string(result.decidedAtMs)});
    if (!repeats || !inserted)
        return false;
    // This game and round are stored already: true with applied still false commits and is
    // reported as a duplicate.
    if (inserted.rows() == 0)
        return true;
    // Both rows locked in id order, so that two results of the same players never deadlock.
    Result first = run("lock_player", {std::to_string(std::min(result.winnerId, result.loserId))});
    Result second = run("lock_player", {std::to_string(std::max(result.winnerId, result.loserId))});
    // With a player missing, the rollback also undoes the result row inserted above.
    if (first.rows() == 0 || second.rows() == 0)
        return false;
    // Turns lock order back into roles: with winner 9 and loser 4, first is the row of 4, so the
    // winner's score comes from second.
    bool winnerFirst = result.winnerId < result.loserId;
    int64_t winnerScore = (winnerFirst ? first : second).integer(0, 0);
    int64_t loserScore = (winnerFirst ? second : first).integer(0, 0);
    // The row locks last until the transaction ends, so these scores are still current when the
    // updates run. The loser stops at 0: with a score of 5 and a step of 8 the loser drops to 0
    // while the winner gains the full 8.
    std::string points = std::to_string(Rating::step(winnerScore, loserScore, repeats.integer(0, 0)));
    if (!run("add_win", {winner, points}) || !run("add_loss", {loser, points}))
        return false;
    applied = true;
    return true;
}
}  // namespace duel
