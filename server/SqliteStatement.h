#pragma once
// One prepared SQLite statement, reset after each use. Values only ever reach SQL through bind().
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace duel
{
class SqliteStatement
{
public:
    SqliteStatement() = default;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    // False (with a log line) when the SQL does not compile.
    bool prepare(sqlite3* db, const char* sql);

    SqliteStatement& bind(int index, int64_t value);
    SqliteStatement& bind(int index, std::string_view value);
    // True while a row is available; false when done or failed (see failed()).
    bool step();
    // Steps to the end; false when the statement failed.
    bool run();
    bool failed() const { return _failed; }
    int64_t integer(int column) const;
    std::string text(int column) const;
    // Clears bindings and the result so the statement can run again.
    void reset();

    // Resets the statement when the scope ends, whichever way it ends.
    class Scope
    {
    public:
        explicit Scope(SqliteStatement& statement) : _statement(statement) {}
        ~Scope() { _statement.reset(); }
        SqliteStatement* operator->() { return &_statement; }

    private:
        SqliteStatement& _statement;
    };

private:
    sqlite3* _db = nullptr;
    sqlite3_stmt* _statement = nullptr;
    bool _failed = false;
};
}  // namespace duel
