#pragma once
// The command line of duel_server.
#include <optional>
#include <string>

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
    int threads = 512;  // each request in flight, waiting ones included, and each open connection takes one
    bool help = false;
    Limits limits;

    // The settings of a command line, or nothing with `error` saying what is wrong.
    static std::optional<Settings> parse(int argc, const char* const* argv, std::string& error);
    static std::string usage();
};
}  // namespace duel
