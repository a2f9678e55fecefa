// duel_server: the duel game server. See server/PROTOCOL.md and the README's "Duel server" section.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <thread>

#include "server/BotFiles.h"
#include "server/DuelService.h"
#include "server/HttpFront.h"
#include "server/Log.h"
#include "server/NameList.h"
#include "server/PgStorage.h"
#include "server/RedisAccountLimiter.h"
#include "server/RedisNews.h"
#include "server/RedisRoomStore.h"
#include "server/RedisSearchStore.h"
#include "server/RedisSessionStore.h"
#include "server/Settings.h"
#include "server/SqliteStorage.h"
#include "server/Sweeper.h"
#include "server/WallClock.h"

namespace
{
// Each connection is a descriptor: take all the system allows.
void raiseOpenFileLimit()
{
    rlimit limit{};
    // Raises the soft limit to the hard one; if either call fails, the server goes on with the
    // limit it has.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max)
    {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// A non-empty PostgreSQL setting takes precedence over the SQLite file. Null means that open()
// failed, and main then exits with 1.
std::unique_ptr<duel::Storage> openStorage(const duel::Settings& settings)
{
    if (!settings.postgres.empty())
    {
        auto storage = std::make_unique<duel::PgStorage>();
        return storage->open(settings.postgres) ? std::move(storage) : nullptr;
    }
    auto storage = std::make_unique<duel::SqliteStorage>();
    return storage->open(settings.database) ? std::move(storage) : nullptr;
}

// Sessions, searches and games in Redis, for several processes serving the same players.
struct SharedRedis
{
    // Members are built in the order of their declaration, so client exists before the stores that
    // are given it and is destroyed after them. The search store draws game ids through a
    // reference to storage, which must therefore outlive this object.
    SharedRedis(const std::string& host, int port, duel::Storage& storage, const duel::Limits& limits)
        : client(host, port),
          sessions(client, limits.sessionIdleMs),
          search(client, [&storage] { return storage.newGameId(); }, limits.searchSilenceMs),
          rooms(client),
          accounts(client, limits.newAccountsPerHour)
    {
    }

    duel::RedisClient client;
    duel::RedisSessionStore sessions;
    duel::RedisSearchStore search;
    duel::RedisRoomStore rooms;
    duel::RedisAccountLimiter accounts;
};
}  // namespace

int main(int argc, char** argv)
{
    using namespace duel;
    std::string error;
    // Exit code 2 stands for wrong arguments, 1 for a start or run that failed.
    std::optional<Settings> settings = Settings::parse(argc, argv, error);
    if (!settings)
    {
        std::fprintf(stderr, "duel_server: %s\n", error.c_str());
        return 2;
    }
    if (settings->help)
    {
        std::fputs(Settings::usage().c_str(), stdout);
        return 0;
    }
    raiseOpenFileLimit();

    // Signals are taken by one thread only, which stops the server.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Blocked before the threads below are started, because a new thread inherits the mask. A
    // thread with these signals unblocked could take one by its default action, which ends the
    // process without the orderly stop; sigwait also needs them blocked.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the peer has closed then returns an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<Storage> storage = openStorage(*settings);
    if (!storage)
        return 1;
    std::unique_ptr<SharedRedis> redis;
    SharedState shared;
    if (!settings->redis.empty())
    {
        std::string host;
        int redisPort = 0;
        if (!RedisClient::parseAddress(settings->redis, host, redisPort))
        {
            std::fprintf(stderr, "duel_server: --redis takes host:port\n");
            return 2;
        }
        // The storage is opened first because the search store takes its game ids from it.
        redis = std::make_unique<SharedRedis>(host, redisPort, *storage, settings->limits);
        if (!redis->client.ping())
            return 1;
        shared = {&redis->sessions, &redis->search, &redis->rooms, &redis->accounts, {}};
    }
    BotFiles bots;
    std::string botFolder = settings->bots.empty() ? DUEL_DEFAULT_BOTS : settings->bots;
    // The number of scripts is only logged: a folder that yields none does not stop the start,
    // unlike a name list that was asked for and cannot be loaded.
    log("%zu bot scripts from \"%s\"", bots.load(botFolder), botFolder.c_str());
    NameList names;
    if (!settings->names.empty() && !names.load(settings->names))
        return 1;

    WallClock clock;
    std::unique_ptr<RedisNews> news;
    // News and service need each other: the service is built with shared.announce, which uses the
    // news, and the news wakes the service. This pointer breaks the circle; while it is null,
    // arriving notices are dropped.
    std::atomic<DuelService*> served{nullptr};
    if (redis)
    {
        news = std::make_unique<RedisNews>(redis->client, [&served](int64_t game) { if (DuelService* service = served.load()) service->wake(game); });
        // Set before the service is built, since shared is handed over in its constructor.
        shared.announce = [&news](int64_t game) { news->announce(game); };
    }
    DuelService service(*storage, bots, names, clock, settings->limits, shared);
    served = &service;
    HttpFront front(service, settings->http, settings->threads);
    // The port printed below is the one bind() returned, not the one in the settings.
    int port = front.bind(settings->host, settings->port);
    if (port < 0)
        return 1;
    std::printf("duel_server listening on http://%s:%d/ (%s%s)\n", settings->host.c_str(), port,
                settings->postgres.empty() ? ("database \"" + settings->database + "\"").c_str() : "PostgreSQL",
                redis ? ", shared state in Redis" : "");
    // Output to a pipe or file is buffered, so without the flush a supervising process might not
    // see this line while the server runs.
    std::fflush(stdout);

    Sweeper sweeper(service);
    std::thread waiter(
        [&]
        {
            int signal = 0;
            // Takes one of the blocked signals as a plain return value, so logging and
            // front.stop() run in an ordinary thread and not in a signal handler.
            sigwait(&signals, &signal);
            log("stopping on signal %d", signal);
            front.stop();
        });
    bool ran = front.run();
    // When run() ends without a signal, the waiter still sits in sigwait; this SIGTERM, aimed at
    // that thread, releases it so that the join can return.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    sweeper.stop();
    // Locals are destroyed in reverse order, so the news outlives the service; notices that come
    // from here on find null and are dropped.
    served = nullptr;
    return ran ? 0 : 1;
}
