#pragma once
// The command line of duel_server.
#include <optional>
#include <string>

#include "server/HttpLimits.h"
#include "server/Limits.h"

namespace duel
{
struct Settings
{
    std::string host = "127.0.0.1";
    int port = 8090;
    std::string database = "duel.sqlite";
    std::string bots;   // empty: the folder the build was made with
    std::string names;  // empty: any name of the allowed form
    int threads = 4;  // I/O threads of the HTTP front
    bool help = false;
    Limits limits;
    HttpLimits http;
    // Shared storage for several processes: a PostgreSQL connection string replaces the SQLite file, and
    // a Redis address ("host:port") holds sessions, searches and games.
    std::string postgres;
    std::string redis;

    // The settings of a command line, or nothing with `error` saying what is wrong.
    static std::optional<Settings> parse(int argc, const char* const* argv, std::string& error);
    static std::string usage();
};
}  // namespace duel
