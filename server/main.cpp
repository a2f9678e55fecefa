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
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max)
    {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}
}  // namespace

int main(int argc, char** argv)
{
    using namespace duel;
    std::string error;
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
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    SqliteStorage storage;
    if (!storage.open(settings->database))
        return 1;
    BotFiles bots;
    std::string botFolder = settings->bots.empty() ? DUEL_DEFAULT_BOTS : settings->bots;
    log("%zu bot scripts from \"%s\"", bots.load(botFolder), botFolder.c_str());
    NameList names;
    if (!settings->names.empty() && !names.load(settings->names))
        return 1;

    WallClock clock;
    DuelService service(storage, bots, names, clock, settings->limits);
    HttpFront front(service, settings->http, settings->threads);
    int port = front.bind(settings->host, settings->port);
    if (port < 0)
        return 1;
    std::printf("duel_server listening on http://%s:%d/ (database \"%s\")\n", settings->host.c_str(), port,
                settings->database.c_str());
    std::fflush(stdout);

    Sweeper sweeper(service);
    std::thread waiter(
        [&]
        {
            int signal = 0;
            sigwait(&signals, &signal);
            log("stopping on signal %d", signal);
            front.stop();
        });
    bool served = front.run();
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    sweeper.stop();
    return served ? 0 : 1;
}
