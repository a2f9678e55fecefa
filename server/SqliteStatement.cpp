/*
 * Wraps the cycle of prepare, bind, step and reset around one SQLite statement. The first bind or
 * step that fails sets _failed, and step then refuses to run until reset clears it, so a chain of
 * binds needs only one check at its end.
 */
#include "server/SqliteStatement.h"

#include <sqlite3.h>

#include "server/Log.h"

namespace duel
{
SqliteStatement::~SqliteStatement()
{
    // Does nothing for a statement that was never prepared, as its pointer is null.
    sqlite3_finalize(_statement);
}

bool SqliteStatement::prepare(sqlite3* db, const char* sql)
{
    _db = db;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &_statement, nullptr) != SQLITE_OK)
    {
        log("storage: cannot prepare \"%s\": %s", sql, sqlite3_errmsg(db));
        return false;
    }
    return true;
}

SqliteStatement& SqliteStatement::bind(int index, int64_t value)
{
    if (sqlite3_bind_int64(_statement, index, value) != SQLITE_OK)
        _failed = true;
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
    if (sqlite3_bind_text(_statement, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        _failed = true;
    return *this;
}

bool SqliteStatement::step()
{
    if (_failed)
        return false;
    int code = sqlite3_step(_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code != SQLITE_DONE)
    {
        log("storage: \"%s\" failed: %s", sqlite3_sql(_statement), sqlite3_errmsg(_db));
        _failed = true;
    }
    return false;
}

bool SqliteStatement::run()
{
    while (step())
    {
    }
    return !_failed;
}

int64_t SqliteStatement::integer(int column) const
{
    // Valid only after step() returned true; columns count from 0, bind indexes from 1.
    return sqlite3_column_int64(_statement, column);
}

std::string SqliteStatement::text(int column) const
{
    const unsigned char* value = sqlite3_column_text(_statement, column);
    // A NULL column gives a null pointer and reads as empty text.
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
}

void SqliteStatement::reset()
{
    sqlite3_reset(_statement);
    // sqlite3_reset alone keeps the old bindings.
    sqlite3_clear_bindings(_statement);
    _failed = false;
}
}  // namespace duel
