#pragma once
// Storage in one SQLite file (or ":memory:"), through prepared statements only; one connection behind a
// mutex, write-ahead journal.
#include <mutex>
#include <string>

#include "server/SqliteStatement.h"
#include "server/Storage.h"

struct sqlite3;

namespace duel
{
class SqliteStorage : public Storage
{
public:
    SqliteStorage() = default;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;
    ~SqliteStorage() override;

    // Opens or creates the file and its tables; false (with a log line) when that fails.
    bool open(const std::string& path);

    LoginResult login(const std::string& clientId, const std::string& deviceHash, const std::string& nickname,
                      bool mayCreate = true) override;
    std::optional<PlayerRecord> player(int64_t id) override;
    int64_t rank(int64_t id) override;
    std::vector<PlayerRecord> top(int64_t count, int64_t skip) override;
    int64_t playerCount() override;
    int64_t newGameId() override;
    RecordStatus recordResult(const DuelResult& result) override;

private:
    bool exec(const char* sql);
    bool migrate();
    bool prepareAll();
    LoginResult loginLocked(const std::string& clientId, const std::string& deviceHash,
                            const std::string& nickname, bool mayCreate);
    bool recordLocked(const DuelResult& result, bool& applied);
    int64_t repeatsWithinDay(const DuelResult& result);
    PlayerRecord readPlayer(SqliteStatement& statement) const;

    std::mutex _mutex;
    sqlite3* _db = nullptr;
    SqliteStatement _begin, _commit, _rollback;
    SqliteStatement _findClient, _insertPlayer, _setNickname, _findPlayer, _rank, _top, _count;
    SqliteStatement _insertGame, _insertResult, _addWin, _addLoss, _repeats;
};
}  // namespace duel
