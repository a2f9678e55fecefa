// Several server processes over one PostgreSQL and one Redis, started for each test in a scratch folder:
// any process may answer any request of a player, and a result is recorded once.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>

#include "server/DuelService.h"
#include "server/ManualClock.h"
#include "server/PgStorage.h"
#include "server/RedisAccountLimiter.h"
#include "server/RedisNews.h"
#include "server/RedisRoomStore.h"
#include "server/RedisSearchStore.h"
#include "server/RedisSessionStore.h"
#include "tests/server/BoardStates.h"
#include "tests/server/LocalServices.h"
#include "tests/server/ServerLogCapture.h"
#include "tests/server/ServerProgram.h"
#include "tests/server/StorageContract.h"

using namespace duel;
using namespace duel::test;

namespace
{
// Holds the log capture and the scratch database and Redis of one test. The services are members,
// so each test starts them anew and finds empty stores.
class DuelSharedStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so a machine without these services
        // reports a skip and not a failure.
        if (!services.available())
            GTEST_SKIP() << services.reason();
    }

    // Requests that go to each transport in turn, as through a load balancer that never sticks.
    static Transport alternating(std::vector<Transport> transports)
    {
        // The counter sits behind a shared pointer, so copies of the returned transport advance
        // the same one. Two clients given the same transport take turns together: with two servers
        // the requests go to 0, 1, 0, 1, whichever client sends them.
        auto next = std::make_shared<size_t>(0);
        return [transports, next](const std::string& path, const std::string& body, const Credentials& credentials)
        { return transports[(*next)++ % transports.size()](path, body, credentials); };
    }

    // One played round that b loses; true when both heard their verdicts.
    static bool playARound(DuelClient& a, DuelClient& b, int round)
    {
        // Both players send a state in each of four turns, numbered from 1, with a different last
        // value for the winner and the loser.
        for (int i = 1; i <= 4; ++i)
        {
            a.sync(boardState(i, round, 20));
            b.sync(boardState(i, round, 12));
        }
        // The loser reports first and the winner second. If b does not hear "lose", the && stops
        // there and a sends no report at all.
        return textOf(b.winReport(false), "state") == "lose" && textOf(a.winReport(true), "state") == "win";
    }

    ServerLogCapture log;
    LocalServices services;
};

// One server process's shared state, in this process.
struct SharedService
{
    // The stores are built on the one Redis client, so it has to exist before them. Game ids for
    // new searches come from the storage, which both services share, so two services do not give
    // out the same id. News about a game arrives through the callback, which wakes that game in
    // this service if the service exists.
    SharedService(const LocalServices& services, const Clock& clock, Storage& storage, const Limits& limits)
        : redis(host(services), port(services)),
          sessions(redis, limits.sessionIdleMs),
          search(redis, [&storage] { return storage.newGameId(); }, limits.searchSilenceMs),
          rooms(redis),
          accounts(redis, limits.newAccountsPerHour),
          news(redis, [this](int64_t game) { if (DuelService* s = service.get()) s->wake(game); })
    {
        // The service gets pointers to the stores and a function that announces a game. A change
        // made here thus travels through the news to the other service, whose callback wakes the
        // players it has waiting.
        SharedState shared{&sessions, &search, &rooms, &accounts, [this](int64_t game) { news.announce(game); }};
        service = std::make_unique<DuelService>(storage, bots, names, clock, limits, shared);
    }
    // The service goes first, while the stores it points to still exist. reset() empties the
    // pointer before it deletes the service, so a news callback that looks after that finds null
    // and wakes nobody.
    ~SharedService() { service.reset(); }

    static std::string host(const LocalServices& s) { return s.redis().substr(0, s.redis().rfind(':')); }
    static int port(const LocalServices& s) { return std::atoi(s.redis().c_str() + s.redis().rfind(':') + 1); }

    Transport transport()
    {
        // The transport keeps a pointer to this object, so the object must outlive the clients
        // that use it.
        return [this](const std::string& path, const std::string& body, const Credentials& credentials)
        { return service->handle(path, body, credentials); };
    }

    // The order of the members matters: they are built from top to bottom and destroyed from
    // bottom to top, so the client outlives the stores built on it.
    RedisClient redis;
    RedisSessionStore sessions;
    RedisSearchStore search;
    RedisRoomStore rooms;
    RedisAccountLimiter accounts;
    NameList names;
    BotFiles bots;
    RedisNews news;
    std::unique_ptr<DuelService> service;
};
}  // namespace

TEST_F(DuelSharedStateTest, PostgresKeepsTheStorageRules)
{
    PgStorage storage;
    ASSERT_TRUE(storage.open(services.postgres()));
    expectStorageContract(storage);
    // A second connection, as a second process has, sees the same players and ids.
    PgStorage other;
    ASSERT_TRUE(other.open(services.postgres()));
    // The contract leaves three players behind: ann, bob and cid.
    EXPECT_EQ(other.playerCount(), 3);
    int64_t mine = storage.newGameId();
    EXPECT_GT(other.newGameId(), mine);
}

TEST_F(DuelSharedStateTest, TwoServicesShareSessionsSearchesAndGames)
{
    ManualClock clock;
    PgStorage storage;
    ASSERT_TRUE(storage.open(services.postgres()));
    Limits limits;
    // With both limits at zero the first duel can be played to its verdicts without moving the
    // clock.
    limits.holdMs = 0;
    limits.minPlayMs = 0;
    SharedService first(services, clock, storage, limits);
    SharedService second(services, clock, storage, limits);
    Transport both = alternating({first.transport(), second.transport()});
    DuelClient ann(both, "ann", "Ann");
    DuelClient bob(both, "bob", "Bob");
    ASSERT_TRUE(ann.login());
    ASSERT_TRUE(bob.login());
    startDuel(ann, bob);
    EXPECT_TRUE(playARound(ann, bob, 0));
    // The first to ask for a new round is told to wait; the second learns that the opponent has
    // already asked.
    EXPECT_EQ(textOf(bob.action("restart"), "opponent_action"), "wait");
    EXPECT_EQ(textOf(ann.action("restart"), "opponent_action"), "restart");
    ann.loading(101);
    bob.loading(101);
    // A state sent through one service reaches the opponent through the other.
    std::string state = boardState(1, 1, 20);
    ann.sync(state);
    EXPECT_EQ(textOf(bob.sync(boardState(1, 1, 20)), "game_data"), state);

    // Either service may have taken the report that ended the round, so both are flushed before
    // the stored figures are read.
    first.service->flushResults();
    second.service->flushResults();
    // Both began at 1000, and a win between equals is worth 16 points.
    EXPECT_EQ(storage.player(ann.id)->score, 1016);
    EXPECT_EQ(storage.player(bob.id)->gameCount, 1);
    // The capture sees the log of both services, so a round recorded by each of them would count
    // as 2.
    EXPECT_EQ(log.count("beat player"), 1u);
    rapidjson::Document board = parseAnswer(both("/statistic.php", "scores_count=5&scores_skip=0", {}));
    EXPECT_EQ(board["online_count"].GetInt(), 2);

    // Bob falls silent; both services sweep, and the forfeit is recorded once.
    std::string outcome;
    // State 1 has been sent already, so the numbering goes on from 2. Up to seven turns of two
    // seconds pass in which only Ann sends anything. Her sync comes before the sweeps, so a
    // forfeit found by a sweep shows up in her answer one turn later.
    for (int i = 2; i < 9 && outcome.empty(); ++i)
    {
        clock.advance(2000);
        outcome = textOf(ann.sync(boardState(i, 1, 20)), "outcome");
        first.service->sweep();
        second.service->sweep();
    }
    EXPECT_EQ(outcome, "win");
    first.service->flushResults();
    second.service->flushResults();
    EXPECT_EQ(storage.player(ann.id)->winCount, 2);
    EXPECT_EQ(storage.player(bob.id)->gameCount, 2);
    EXPECT_EQ(log.count("beat player"), 2u);
}

TEST_F(DuelSharedStateTest, TwoProcessesShareADuelAndOneDyingLeavesTheOtherToFinishIt)
{
    // Port 0 lets the system choose a free port for each process. The test reads the chosen one
    // from the first line the program prints.
    std::vector<std::string> args = {"--port", "0", "--postgres", services.postgres(), "--redis", services.redis(),
                                      "--hold-ms", "0", "--min-play-ms", "0"};
    // Held by pointer because this process is killed and destroyed halfway through the test, while
    // the second runs on.
    auto first = std::make_unique<Program>(args);
    Program second(args);
    int firstPort = portOf(first->line());
    int secondPort = portOf(second.line());
    ASSERT_GT(firstPort, 0);
    ASSERT_GT(secondPort, 0);
    Transport both = alternating({httpTo(firstPort), httpTo(secondPort)});
    DuelClient ann(both, "ann", "Ann");
    DuelClient bob(both, "bob", "Bob");
    ASSERT_TRUE(ann.login());
    ASSERT_TRUE(bob.login());
    startDuel(ann, bob);
    EXPECT_TRUE(playARound(ann, bob, 0));
    // The viewer talks to the second process only, so a round played through both has to show up
    // there.
    DuelClient viewer(httpTo(secondPort), "viewer", "Viewer");
    ASSERT_TRUE(viewer.login());
    EXPECT_EQ(textOf(viewer.statistic(0, 0, ann.id), "score"), "1016");
    EXPECT_EQ(textOf(viewer.statistic(0, 0, bob.id), "game_count"), "1");

    // A second round; halfway through, the first process dies and the second carries the duel on.
    bob.action("restart");
    ann.action("restart");
    ann.loading(101);
    bob.loading(101);
    ann.sync(boardState(1, 1, 20));
    bob.sync(boardState(1, 1, 20));
    // SIGKILL cannot be handled, so the process gets no chance to hand anything over. The status
    // follows the shell's convention of 128 plus the signal number, here 128 + 9 = 137.
    EXPECT_EQ(first->stop(SIGKILL), 128 + SIGKILL);
    first.reset();
    // The old clients would still send every other request to the dead port. These new ones take
    // over the device key, id, token and game without logging in, so the second process must know
    // the session and the duel from the shared stores.
    DuelClient annAgain(httpTo(secondPort), "ann", "Ann", ann.deviceKey);
    annAgain.id = ann.id;
    annAgain.token = ann.token;
    annAgain.gameId = ann.gameId;
    DuelClient bobAgain(httpTo(secondPort), "bob", "Bob", bob.deviceKey);
    bobAgain.id = bob.id;
    bobAgain.token = bob.token;
    bobAgain.gameId = bob.gameId;
    std::string state = boardState(2, 1, 5);
    EXPECT_EQ(resultOf(annAgain.sync(state)), "ok");
    EXPECT_EQ(textOf(bobAgain.sync(boardState(2, 1, 20)), "game_data"), state);
    EXPECT_EQ(textOf(annAgain.winReport(false), "state"), "lose");
    // Bob lost the first round and won this one, so he has one win, and Ann has two games.
    EXPECT_EQ(textOf(viewer.statistic(0, 0, bob.id), "win_count"), "1");
    EXPECT_EQ(textOf(viewer.statistic(0, 0, ann.id), "game_count"), "2");
}
