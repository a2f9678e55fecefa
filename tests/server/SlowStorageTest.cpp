// A disk that takes its time over every stored result: the games that are not finishing relay on.
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>

#include "server/DuelService.h"
#include "server/ManualClock.h"
#include "server/SqliteStorage.h"
#include "tests/server/BoardStates.h"
#include "tests/server/DuelClient.h"
#include "tests/server/ServerLogCapture.h"

using namespace duel;
using namespace duel::test;

namespace
{
// SQLite whose result writes wait until the test lets them through, as a slowed disk sync would.
class HeldStorage : public SqliteStorage
{
public:
    // Counts the writer as arrived, wakes a test that waits for it, and then sleeps until
    // release(). The lock is given up before the real write, so the write itself does not run
    // under this mutex.
    RecordStatus recordResult(const DuelResult& result) override
    {
        {
            std::unique_lock<std::mutex> lock(_mutex);
            ++_waiting;
            _changed.notify_all();
            _changed.wait(lock, [this] { return _open; });
        }
        return SqliteStorage::recordResult(result);
    }

    // Returns once a write has reached the gate. The count does not go down again, so after the
    // first arrival this returns at once.
    void awaitWriter()
    {
        std::unique_lock<std::mutex> lock(_mutex);
        _changed.wait(lock, [this] { return _waiting > 0; });
    }

    // Opens the gate for good: the writers asleep go on, and later ones pass without stopping.
    void release()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _open = true;
        _changed.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    int _waiting = 0;
    bool _open = false;
};

// Runs one service over the held storage. The service is declared last and so is destroyed first,
// while the storage and clock it was given still exist.
class DuelSlowStorageTest : public ::testing::Test
{
protected:
    DuelSlowStorageTest()
    {
        EXPECT_TRUE(storage.open(":memory:"));
        Limits limits;
        limits.holdMs = 0;
        limits.minPlayMs = 0;
        service = std::make_unique<DuelService>(storage, bots, names, clock, limits);
    }

    // This body runs before the members are destroyed, so a writer still held at the end of a test
    // is let go before the service is torn down.
    ~DuelSlowStorageTest() override { storage.release(); }

    std::unique_ptr<DuelClient> player(const std::string& id)
    {
        // The client calls the service directly on the caller's own thread, with no network
        // between, so a held write blocks just the thread that made the request.
        auto client = std::make_unique<DuelClient>(
            [this](const std::string& path, const std::string& body, const Credentials& credentials)
            { return service->handle(path, body, credentials); },
            id, id);
        EXPECT_TRUE(client->login());
        return client;
    }

    ServerLogCapture log;
    ManualClock clock;
    HeldStorage storage;
    NameList names;
    BotFiles bots;
    std::unique_ptr<DuelService> service;
};
}  // namespace

TEST_F(DuelSlowStorageTest, RelayGoesOnWhileAFinishingGameWaitsForTheDisk)
{
    auto ann = player("ann");
    auto bob = player("bob");
    auto cid = player("cid");
    auto dan = player("dan");
    startDuel(*ann, *bob);
    startDuel(*cid, *dan);
    ann->sync(boardState(0, 0, 20));
    bob->sync(boardState(0, 0, 20));

    // Bob's defeat is being stored; his verdict waits for the disk.
    std::future<rapidjson::Document> verdict = std::async(std::launch::async, [&] { return bob->winReport(false); });
    // Without this wait the relays below could all be over before the write began, and the test
    // would show nothing.
    storage.awaitWriter();

    // Meanwhile the other game relays, and so do the loading and statistics of others.
    for (int i = 0; i < 20; ++i)
    {
        // The last value runs through 20, 19, 18 and the turn number changes too, so an old state
        // handed to Dan would not match.
        std::string state = boardState(i, 0, 20 - i % 3);
        EXPECT_EQ(resultOf(cid->sync(state)), "ok");
        EXPECT_EQ(textOf(dan->sync(boardState(i, 0, 20)), "game_data"), state);
    }
    EXPECT_EQ(resultOf(cid->statistic(5, 0)), "ok");
    // The verdict is still pending, so the relays above did run while the write was held. The call
    // had to be started with launch::async: a deferred one would not run until get() and would not
    // report a timeout here.
    EXPECT_EQ(verdict.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

    storage.release();
    EXPECT_EQ(textOf(verdict.get(), "state"), "lose");
    EXPECT_EQ(storage.player(ann->id)->score, 1016);
    // Ann sent no report of her own; Bob's defeat, once stored, gives her the win.
    EXPECT_EQ(textOf(ann->sync(boardState(1, 0, 20)), "outcome"), "win");
}
