#include "server/Settings.h"

#include <string_view>

#include "server/FieldCheck.h"

namespace duel
{
std::string Settings::usage()
{
    return "Usage: duel_server [options]\n"
           "The duel game server: matchmaking, board-state relay, results, statistics and bot scripts.\n"
           "  --host <address>    address to listen on (default 127.0.0.1, loopback only)\n"
           "  --port <number>     port to listen on (default 8090; 0 picks a free one)\n"
           "  --db <file>         SQLite file of players, ratings and counts (default duel.sqlite)\n"
           "  --bots <folder>     folder of the bot scripts served under \"bots\" (default: server/bots)\n"
           "  --names <file>      unit, item and skill names board states may use, one per line\n"
           "                      (default: any name of 1..48 letters, digits, '_' and '-')\n"
           "  --threads <n>       worker threads (default 512): one per request in flight or open "
           "connection\n"
           "  --hold-ms <n>       longest wait of a board-state or finish answer for news (default 400)\n"
           "  --max-body <bytes>  largest request body (default 262144)\n"
           "  --help              this text\n";
}

std::optional<Settings> Settings::parse(int argc, const char* const* argv, std::string& error)
{
    Settings settings;
    for (int i = 1; i < argc; ++i)
    {
        std::string_view option = argv[i];
        if (option == "--help" || option == "-h")
        {
            settings.help = true;
            continue;
        }
        if (i + 1 >= argc)
        {
            error = "option " + std::string(option) + " needs a value (see --help)";
            return std::nullopt;
        }
        std::string value = argv[++i];
        auto number = [&](int64_t min, int64_t max)
        {
            std::optional<int64_t> n = FieldCheck::number(value, min, max);
            if (!n)
                error = std::string(option) + " takes a whole number from " + std::to_string(min) + " to " +
                        std::to_string(max);
            return n.value_or(0);
        };
        if (option == "--host")
            settings.host = value;
        else if (option == "--port")
            settings.port = static_cast<int>(number(0, 65535));
        else if (option == "--db")
            settings.database = value;
        else if (option == "--bots")
            settings.bots = value;
        else if (option == "--names")
            settings.names = value;
        else if (option == "--threads")
            settings.threads = static_cast<int>(number(1, 4096));
        else if (option == "--hold-ms")
            settings.limits.holdMs = number(0, 5000);
        else if (option == "--max-body")
            settings.limits.maxBodyBytes = static_cast<size_t>(number(1024, 16 * 1024 * 1024));
        else
            error = "unknown option " + std::string(option) + " (see --help)";
        if (!error.empty())
            return std::nullopt;
    }
    if (settings.host.empty() || settings.database.empty())
    {
        error = "--host and --db need a non-empty value";
        return std::nullopt;
    }
    return settings;
}
}  // namespace duel
