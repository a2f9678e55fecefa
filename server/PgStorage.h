#pragma once
// Storage in PostgreSQL (libpq), for several server processes sharing one set of players: the same tables
// and rules as the SQLite storage, statements prepared once with every value a parameter, one connection
// behind a mutex, made anew when it breaks.
#include <mutex>
#include <string>
#include <vector>

#include "server/Storage.h"

struct pg_conn;
struct pg_result;

namespace duel
{
class PgStorage : public Storage
{
public:
    PgStorage() = default;
    PgStorage(const PgStorage&) = delete;
    PgStorage& operator=(const PgStorage&) = delete;
    ~PgStorage() override;

    // Connects with a libpq connection string and makes the tables; false (with a log line) when that fails.
    bool open(const std::string& conninfo);

    LoginResult login(const std::string& clientId, const std::string& deviceHash, const std::string& nickname,
                      bool mayCreate = true) override;
    std::optional<PlayerRecord> player(int64_t id) override;
    int64_t rank(int64_t id) override;
    std::vector<PlayerRecord> top(int64_t count, int64_t skip) override;
    int64_t playerCount() override;
    int64_t newGameId() override;
    RecordStatus recordResult(const DuelResult& result) override;

private:
    class Result;

    bool connect();
    bool exec(const char* sql);
    bool prepareAll();
    // Runs a prepared statement; the result (null with a log line when it failed).
    Result run(const char* name, const std::vector<std::string>& params);
    LoginResult loginLocked(const std::string& clientId, const std::string& deviceHash, const std::string& nickname,
                            bool mayCreate);
    bool recordLocked(const DuelResult& result, bool& applied);

    std::mutex _mutex;
    std::string _conninfo;
    pg_conn* _db = nullptr;
    bool _inTransaction = false;
};
}  // namespace duel
