/*
 * Stores players, game ids and results over one SQLite connection and a set of statements prepared
 * once by open, which must succeed before other calls. Public methods take _mutex, and the helpers
 * they call expect it to be held already. login and recordResult wrap their helper in a
 * transaction and choose commit or rollback by what it returns. Each use of a statement goes
 * through a Scope, so it is reset before its next use even on an early return.
 */
#include "server/SqliteStorage.h"

#include <sqlite3.h>

#include <ctime>

#include "server/Log.h"
#include "server/Rating.h"

namespace duel
{
namespace
{
// Runs at each open, so each statement must tolerate existing tables. players_rank has the order
// that top() asks for, and the primary key of results lets a round be entered only once.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS players("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, client_id TEXT NOT NULL UNIQUE, device_hash TEXT NOT NULL,"
    " nickname TEXT NOT NULL, score INTEGER NOT NULL, game_count INTEGER NOT NULL DEFAULT 0,"
    " win_count INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS players_rank ON players(score DESC, id);"
    "CREATE TABLE IF NOT EXISTS games(id INTEGER PRIMARY KEY AUTOINCREMENT, created INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS results(game_id INTEGER NOT NULL, round INTEGER NOT NULL,"
    " winner INTEGER NOT NULL, loser INTEGER NOT NULL, PRIMARY KEY(game_id, round));";

// Files made before results had a time gain the column; their old results count as long ago.
constexpr const char* kResultTime = "ALTER TABLE results ADD COLUMN created_ms INTEGER NOT NULL DEFAULT 0";
// Kept out of kSchema because created_ms may not exist until migrate() has added it. It serves the
// _repeats query: two players first, then a range of times.
constexpr const char* kResultPairIndex =
    "CREATE INDEX IF NOT EXISTS results_pair ON results(winner, loser, created_ms)";

// readPlayer and recordLocked read these by position, so a change of order here must be made there
// too.
constexpr const char* kPlayerColumns = "id, nickname, score, game_count, win_count";
}  // namespace

SqliteStorage::~SqliteStorage()
{
    // The connection closes once the member statements are finalized, after this body.
    sqlite3_close_v2(_db);
}

// The order of the steps matters: the tables come first, then the added column, and only then the
// statements, which do not compile without them.
bool SqliteStorage::open(const std::string& path)
{
    std::lock_guard<std::mutex> lock(_mutex);
    // NOMUTEX turns off SQLite's own locking of the connection, so _mutex has to cover each use of
    // it.
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
    {
        // SQLite usually hands out a connection even when opening fails; it carries the error text
        // and is closed by the destructor.
        log("storage: cannot open \"%s\": %s", path.c_str(), _db ? sqlite3_errmsg(_db) : "out of memory");
        return false;
    }
    // Waits up to two seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(_db, 2000);
    // FULL: a result is on the disk before its verdict is told to anyone.
    return exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;") && exec(kSchema) && migrate() &&
           prepareAll();
}

bool SqliteStorage::migrate()
{
    sqlite3_stmt* probe = nullptr;
    // Compiling the query is the whole test, as it fails if the column is missing; it is never
    // stepped. A new file takes the ALTER path as well, because kSchema creates results without
    // the column.
    bool hasTime = sqlite3_prepare_v2(_db, "SELECT created_ms FROM results LIMIT 0", -1, &probe, nullptr) ==
                   SQLITE_OK;
    sqlite3_finalize(probe);
    return (hasTime || exec(kResultTime)) && exec(kResultPairIndex);
}

bool SqliteStorage::exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    log("storage: \"%s\" failed: %s", sql, error ? error : "unknown error");
    // The message was allocated by SQLite and must be released by it; a null pointer is fine here.
    sqlite3_free(error);
    return false;
}

bool SqliteStorage::prepareAll()
{
    // These strings may go at the end of the method, since SQLite keeps its own copy of the SQL.
    std::string select = std::string("SELECT ") + kPlayerColumns + " FROM players";
    std::string findPlayer = select + " WHERE id = ?1";
    std::string top = select + " ORDER BY score DESC, id ASC LIMIT ?1 OFFSET ?2";
    // The chain stops at the first statement that does not compile. BEGIN IMMEDIATE takes the
    // write lock at once, so a busy database shows up before any work is done. _repeats counts
    // rounds between two players whichever of them won, and _addLoss stops a score at 0.
    return _begin.prepare(_db, "BEGIN IMMEDIATE") && _commit.prepare(_db, "COMMIT") &&
           _rollback.prepare(_db, "ROLLBACK") &&
           _findClient.prepare(_db, "SELECT id, device_hash FROM players WHERE client_id = ?1") &&
           _insertPlayer.prepare(_db,
                                 "INSERT INTO players(client_id, device_hash, nickname, score) "
                                 "VALUES(?1, ?2, ?3, ?4)") &&
           _setNickname.prepare(_db, "UPDATE players SET nickname = ?2 WHERE id = ?1") &&
           _findPlayer.prepare(_db, findPlayer.c_str()) &&
           _rank.prepare(_db,
                         "SELECT COUNT(*) FROM players, (SELECT score AS s FROM players WHERE id = ?1) "
                         "WHERE score > s OR (score = s AND id < ?1)") &&
           _top.prepare(_db, top.c_str()) && _count.prepare(_db, "SELECT COUNT(*) FROM players") &&
           _insertGame.prepare(_db, "INSERT INTO games(created) VALUES(?1)") &&
           _insertResult.prepare(_db,
                                 "INSERT OR IGNORE INTO results(game_id, round, winner, loser, created_ms) "
                                 "VALUES(?1, ?2, ?3, ?4, ?5)") &&
           _repeats.prepare(_db,
                            "SELECT COUNT(*) FROM results WHERE created_ms > ?3 AND "
                            "((winner = ?1 AND loser = ?2) OR (winner = ?2 AND loser = ?1))") &&
           _addWin.prepare(_db,
                           "UPDATE players SET score = score + ?2, game_count = game_count + 1, "
                           "win_count = win_count + 1 WHERE id = ?1") &&
           _addLoss.prepare(_db,
                            "UPDATE players SET score = MAX(0, score - ?2), game_count = game_count + 1 "
                            "WHERE id = ?1");
}

LoginResult SqliteStorage::login(const std::string& clientId, const std::string& deviceHash,
                                 const std::string& nickname, bool mayCreate)
{
    std::lock_guard<std::mutex> lock(_mutex);
    SqliteStatement::Scope begin(_begin);
    if (!begin->run())
        return {};
    LoginResult result = loginLocked(clientId, deviceHash, nickname, mayCreate);
    // Only failed rolls back. A device mismatch or a refused creation commits a transaction that
    // wrote nothing.
    SqliteStatement::Scope end(result.status == LoginStatus::failed ? _rollback : _commit);
    if (!end->run())
        return {};
    return result;
}

LoginResult SqliteStorage::loginLocked(const std::string& clientId, const std::string& deviceHash,
                                       const std::string& nickname, bool mayCreate)
{
    LoginResult result;
    bool known = false;
    {
        SqliteStatement::Scope find(_findClient);
        known = find->bind(1, clientId).step();
        // step() is false both for no row and for an error; without this check an error would pass
        // for an unknown client and lead to an insert.
        if (find->failed())
            return {};
        if (known)
        {
            result.playerId = find->integer(0);
            result.status = find->text(1) == deviceHash ? LoginStatus::found : LoginStatus::deviceMismatch;
        }
    }
    // Leaves before the nickname is written, so a login with the wrong device cannot rename the
    // player.
    if (result.status == LoginStatus::deviceMismatch)
        return result;
    if (!known && !mayCreate)
        return {LoginStatus::notCreated, 0};
    if (!known)
    {
        SqliteStatement::Scope insert(_insertPlayer);
        if (!insert->bind(1, clientId).bind(2, deviceHash).bind(3, nickname).bind(4, kStartScore).run())
            return {};
        // The id is the connection's latest insert, and holding _mutex keeps another insert from
        // coming between.
        result.playerId = sqlite3_last_insert_rowid(_db);
        result.status = LoginStatus::created;
    }
    std::string shown = nickname;
    // The default name needs the id, which exists only after the insert: player 17 becomes
    // "player17". A known player who sends no nickname keeps the stored one.
    if (shown.empty() && result.status == LoginStatus::created)
        shown = "player" + std::to_string(result.playerId);
    if (!shown.empty())
    {
        SqliteStatement::Scope rename(_setNickname);
        if (!rename->bind(1, result.playerId).bind(2, shown).run())
            return {};
    }
    return result;
}

// The statement must stand on a row of kPlayerColumns.
PlayerRecord SqliteStorage::readPlayer(SqliteStatement& statement) const
{
    PlayerRecord record;
    record.id = statement.integer(0);
    record.nickname = statement.text(1);
    record.score = statement.integer(2);
    record.gameCount = statement.integer(3);
    record.winCount = statement.integer(4);
    return record;
}

std::optional<PlayerRecord> SqliteStorage::player(int64_t id)
{
    std::lock_guard<std::mutex> lock(_mutex);
    SqliteStatement::Scope find(_findPlayer);
    if (!find->bind(1, id).step())
        return std::nullopt;
    // The record is built before find goes out of scope and resets the statement under it.
    return readPlayer(_findPlayer);
}

int64_t SqliteStorage::rank(int64_t id)
{
    std::lock_guard<std::mutex> lock(_mutex);
    {
        // An unknown id must be caught here: the rank query would count 0 players ahead of it, and
        // the answer would be rank 1.
        SqliteStatement::Scope find(_findPlayer);
        if (!find->bind(1, id).step())
            return 0;
    }
    SqliteStatement::Scope rank(_rank);
    // Counts the players ahead and adds one; equal scores go by lower id. With scores 120 (id 5),
    // 100 (id 2) and 100 (id 7), player 7 has two ahead and ranks third.
    return rank->bind(1, id).step() ? rank->integer(0) + 1 : 0;
}

std::vector<PlayerRecord> SqliteStorage::top(int64_t count, int64_t skip)
{
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<PlayerRecord> players;
    SqliteStatement::Scope top(_top);
    // A count of 10 with a skip of 20 gives places 21 to 30.
    top->bind(1, count).bind(2, skip);
    while (top->step())
        players.push_back(readPlayer(_top));
    return players;
}

int64_t SqliteStorage::playerCount()
{
    std::lock_guard<std::mutex> lock(_mutex);
    SqliteStatement::Scope count(_count);
    return count->step() ? count->integer(0) : 0;
}

int64_t SqliteStorage::newGameId()
{
    std::lock_guard<std::mutex> lock(_mutex);
    SqliteStatement::Scope insert(_insertGame);
    if (!insert->bind(1, static_cast<int64_t>(std::time(nullptr))).run())
        return 0;
    // AUTOINCREMENT ids start at 1 and are not reused, which leaves 0 free to mean failure.
    return sqlite3_last_insert_rowid(_db);
}

RecordStatus SqliteStorage::recordResult(const DuelResult& result)
{
    // Nothing is written for these, yet the answer is duplicate and not failed, so that
    // ResultWriter does not keep trying.
    if (result.winnerId == result.loserId || !result.rated)
        return RecordStatus::duplicate;
    std::lock_guard<std::mutex> lock(_mutex);
    SqliteStatement::Scope begin(_begin);
    if (!begin->run())
        return RecordStatus::failed;
    bool applied = false;
    bool ok = recordLocked(result, applied);
    SqliteStatement::Scope end(ok ? _commit : _rollback);
    // The commit or rollback must run first in this condition, or a failed record would leave its
    // transaction open. A commit that fails counts as not recorded.
    if (!end->run() || !ok)
    {
        log("storage: result of game %lld round %lld not recorded", static_cast<long long>(result.gameId),
            static_cast<long long>(result.round));
        return RecordStatus::failed;
    }
    return applied ? RecordStatus::applied : RecordStatus::duplicate;
}

int64_t SqliteStorage::repeatsWithinDay(const DuelResult& result)
{
    SqliteStatement::Scope repeats(_repeats);
    repeats->bind(1, result.winnerId).bind(2, result.loserId).bind(3, result.decidedAtMs - kDayMs);
    // A count is never negative, so -1 can stand for a failed query.
    return repeats->step() ? repeats->integer(0) : -1;
}

bool SqliteStorage::recordLocked(const DuelResult& result, bool& applied)
{
    // Counted before the insert below, so this round is not among its own repeats.
    int64_t repeats = repeatsWithinDay(result);
    if (repeats < 0)
        return false;
    {
        SqliteStatement::Scope insert(_insertResult);
        if (!insert->bind(1, result.gameId)
                 .bind(2, result.round)
                 .bind(3, result.winnerId)
                 .bind(4, result.loserId)
                 .bind(5, result.decidedAtMs)
                 .run())
            return false;
    }
    // No row changed means the round was already stored. It returns true with applied still false,
    // so a repeated report ends as duplicate and scores are not changed twice.
    if (sqlite3_changes(_db) == 0)
        return true;
    int64_t scores[2] = {0, 0};
    int64_t ids[2] = {result.winnerId, result.loserId};
    for (int i = 0; i < 2; ++i)
    {
        // The scope sits inside the loop because the statement must be reset before the second id
        // can be bound.
        SqliteStatement::Scope find(_findPlayer);
        // A missing player fails the whole record, and the rollback then also removes the result
        // row just inserted.
        if (!find->bind(1, ids[i]).step())
            return false;
        scores[i] = find->integer(2);
    }
    // Both scores are read before either update, so the points rest on the standings before this
    // round.
    int64_t points = Rating::step(scores[0], scores[1], repeats);
    SqliteStatement::Scope win(_addWin);
    SqliteStatement::Scope loss(_addLoss);
    // Both sides get the same points, but the loser's score stops at 0: with 12 points, a loser at
    // 5 drops to 0 while the winner still gains 12.
    if (!win->bind(1, result.winnerId).bind(2, points).run() ||
        !loss->bind(1, result.loserId).bind(2, points).run())
        return false;
    applied = true;
    return true;
}
}  // namespace duel
