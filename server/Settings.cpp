/*
 * Reads the command line into a Settings value that starts out with the defaults. parse takes the
 * arguments in pairs, stores text options itself and leaves the rest to numberOption, which looks
 * them up in a table of ranges and setters. Problems travel as text in error, and the first one
 * ends the parsing. The caller must pass error in empty, since parse takes any text in it as a
 * failure.
 */
#include "server/Settings.h"

#include <string_view>

#include "server/FieldCheck.h"

namespace duel
{
std::string Settings::usage()
{
    // The defaults are written out here as plain text, so a default changed elsewhere must be
    // changed here as well.
    return "Usage: duel_server [options]\n"
           "The duel game server: matchmaking, board-state relay, results, statistics and bot scripts.\n"
           "  --host <address>      address to listen on (default 127.0.0.1, loopback only)\n"
           "  --port <number>       port to listen on (default 8090; 0 picks a free one)\n"
           "  --db <file>           SQLite file of players, ratings and counts (default duel.sqlite)\n"
           "  --postgres <conninfo> PostgreSQL instead of SQLite (e.g. \"host=db dbname=duel\"; a password\n"
           "                        belongs in PGPASSWORD or ~/.pgpass, not on the command line)\n"
           "  --redis <host:port>   sessions, searches and games in Redis, shared with other processes\n"
           "  --bots <folder>       folder of the bot scripts served under \"bots\" (default: server/bots)\n"
           "  --names <file>        unit, item and skill names board states may use, one per line\n"
           "                        (default: any name of 1..48 letters, digits, '_' and '-')\n"
           "  --threads <n>         I/O threads (default 4)\n"
           "  --hold-ms <n>         longest wait of a board-state or finish answer for news (default 400)\n"
           "  --max-body <bytes>    largest request body (default 262144)\n"
           "  --max-header <bytes>  largest request header (default 8192)\n"
           "  --max-fields <n>      most header fields of a request (default 32)\n"
           "  --header-ms <n>       time to send a request header (default 5000)\n"
           "  --body-ms <n>         time to send a request body (default 10000)\n"
           "  --idle-ms <n>         time a kept-alive connection may idle (default 30000)\n"
           "  --per-address <n>     open connections per client address (default 256)\n"
           "  --max-connections <n> open connections in all (default 30000)\n"
           "  --min-play-ms <n>     play both sides must show for a round to be rated (default 20000)\n"
           "  --start-lives <n>     the duel level's lives at the start (default 20)\n"
           "  --accounts-per-hour <n> new accounts per address and hour (default 20; 0: no limit)\n"
           "  --help                this text\n";
}

namespace
{
// One row of the option table: the bounds are used both to check the value and to word the error
// message.
struct NumberOption
{
    const char* name;
    int64_t min;
    int64_t max;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // settings as an argument.
    void (*set)(Settings&, int64_t);
};

// As a time in milliseconds this is about eleven and a half days.
constexpr int64_t kBig = 1000000000;

// A new number option needs only a row here and a line in usage(). The upper bounds also keep the
// casts in the setters from losing digits: a port ends at 65535 and fits an int. "--max-body" sets
// two limits at once, so that the HTTP front and the game limits agree on the size.
const NumberOption kNumberOptions[] = {
    {"--port", 0, 65535, [](Settings& s, int64_t v) { s.port = static_cast<int>(v); }},
    {"--threads", 1, 256, [](Settings& s, int64_t v) { s.threads = static_cast<int>(v); }},
    {"--hold-ms", 0, 5000, [](Settings& s, int64_t v) { s.limits.holdMs = v; }},
    {"--max-body", 1024, 16 * 1024 * 1024,
     [](Settings& s, int64_t v) { s.limits.maxBodyBytes = s.http.maxBodyBytes = static_cast<size_t>(v); }},
    {"--max-header", 1024, 1024 * 1024, [](Settings& s, int64_t v) { s.http.maxHeaderBytes = static_cast<size_t>(v); }},
    {"--max-fields", 8, 1000, [](Settings& s, int64_t v) { s.http.maxHeaderCount = static_cast<size_t>(v); }},
    {"--header-ms", 1, kBig, [](Settings& s, int64_t v) { s.http.headerTimeoutMs = v; }},
    {"--body-ms", 1, kBig, [](Settings& s, int64_t v) { s.http.bodyTimeoutMs = v; }},
    {"--idle-ms", 1, kBig, [](Settings& s, int64_t v) { s.http.idleTimeoutMs = v; }},
    {"--per-address", 1, kBig, [](Settings& s, int64_t v) { s.http.connectionsPerAddress = v; }},
    {"--max-connections", 1, kBig, [](Settings& s, int64_t v) { s.http.maxConnections = v; }},
    {"--min-play-ms", 0, kBig, [](Settings& s, int64_t v) { s.limits.minPlayMs = v; }},
    {"--start-lives", 1, kBig, [](Settings& s, int64_t v) { s.limits.startLives = v; }},
    {"--accounts-per-hour", 0, kBig, [](Settings& s, int64_t v) { s.limits.newAccountsPerHour = v; }},
};

// Applies one option with a number value; the error says what is wrong.
void numberOption(std::string_view option, const std::string& value, Settings& settings, std::string& error)
{
    for (const NumberOption& rule : kNumberOptions)
    {
        // option is a string_view, so this compares the characters and not the pointers.
        if (option != rule.name)
            continue;
        // For example "--threads 0" is refused with "--threads takes a whole number from 1 to
        // 256", and settings stays as it was.
        std::optional<int64_t> number = FieldCheck::number(value, rule.min, rule.max);
        if (!number)
            error = std::string(option) + " takes a whole number from " + std::to_string(rule.min) + " to " +
                    std::to_string(rule.max);
        else
            rule.set(settings, *number);
        return;
    }
    // Reached only when no row matched, so this also catches misspelled text options such as
    // "--hosts".
    error = "unknown option " + std::string(option) + " (see --help)";
}
}  // namespace

std::optional<Settings> Settings::parse(int argc, const char* const* argv, std::string& error)
{
    Settings settings;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i)
    {
        std::string_view option = argv[i];
        if (option == "--help" || option == "-h")
        {
            // Help takes no value and does not end the parsing: a bad option after it still makes
            // parse fail.
            settings.help = true;
            continue;
        }
        // Must come before the value is read. An unknown option in last place gets this message
        // too, since its name has not been looked up yet.
        if (i + 1 >= argc)
        {
            error = "option " + std::string(option) + " needs a value (see --help)";
            return std::nullopt;
        }
        // Steps i onto the value, so the loop's own ++i then moves to the next option. The value
        // is taken as it stands, even if it begins with dashes.
        std::string value = argv[++i];
        if (option == "--host")
            settings.host = value;
        else if (option == "--db")
            settings.database = value;
        else if (option == "--bots")
            settings.bots = value;
        else if (option == "--names")
            settings.names = value;
        else if (option == "--postgres")
            settings.postgres = value;
        else if (option == "--redis")
            settings.redis = value;
        else
            numberOption(option, value, settings, error);
        // Of the branches above only numberOption can set the error.
        if (!error.empty())
            return std::nullopt;
    }
    // Both have defaults, so this happens only when an empty value was given outright. The other
    // text options may stay empty, and the database name is checked even if "--postgres" is used.
    if (settings.host.empty() || settings.database.empty())
    {
        error = "--host and --db need a non-empty value";
        return std::nullopt;
    }
    return settings;
}
}  // namespace duel
