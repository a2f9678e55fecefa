#include <gtest/gtest.h>

#include <filesystem>

#include "server/Rating.h"
#include "server/SqliteStorage.h"
#include "tests/server/ServerLogCapture.h"

using namespace duel;

namespace
{
std::string freshFile(const char* name)
{
    std::string path = ::testing::TempDir() + "/" + name;
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path + suffix);
    return path;
}
}  // namespace

TEST(DuelSqliteStorage, AnAccountIsBoundToTheDeviceThatCreatedIt)
{
    SqliteStorage storage;
    ASSERT_TRUE(storage.open(":memory:"));
    LoginResult first = storage.login("g1", "hash-a", "");
    EXPECT_EQ(first.status, LoginStatus::created);
    EXPECT_EQ(storage.player(first.playerId)->nickname, "player" + std::to_string(first.playerId));
    EXPECT_EQ(storage.player(first.playerId)->score, Storage::kStartScore);

    LoginResult again = storage.login("g1", "hash-a", "Ann");
    EXPECT_EQ(again.status, LoginStatus::found);
    EXPECT_EQ(again.playerId, first.playerId);
    EXPECT_EQ(storage.player(first.playerId)->nickname, "Ann");
    EXPECT_EQ(storage.login("g1", "hash-a", "").playerId, first.playerId);
    EXPECT_EQ(storage.player(first.playerId)->nickname, "Ann");

    LoginResult thief = storage.login("g1", "hash-b", "Mallory");
    EXPECT_EQ(thief.status, LoginStatus::deviceMismatch);
    EXPECT_EQ(storage.player(first.playerId)->nickname, "Ann");
    EXPECT_EQ(storage.playerCount(), 1);
}

TEST(DuelSqliteStorage, NamesReachTheDatabaseOnlyAsValues)
{
    SqliteStorage storage;
    ASSERT_TRUE(storage.open(":memory:"));
    const std::string tricky = "x'); DROP TABLE players; --";
    LoginResult result = storage.login(tricky, "h", tricky);
    ASSERT_EQ(result.status, LoginStatus::created);
    EXPECT_EQ(storage.player(result.playerId)->nickname, tricky);
    EXPECT_EQ(storage.playerCount(), 1);
}

TEST(DuelSqliteStorage, AResultMovesRatingsAndCountsOnce)
{
    SqliteStorage storage;
    ASSERT_TRUE(storage.open(":memory:"));
    int64_t a = storage.login("a", "h", "A").playerId;
    int64_t b = storage.login("b", "h", "B").playerId;
    EXPECT_TRUE(storage.recordResult({7, 0, a, b}));
    EXPECT_FALSE(storage.recordResult({7, 0, a, b}));
    EXPECT_FALSE(storage.recordResult({7, 0, b, a}));
    EXPECT_FALSE(storage.recordResult({8, 0, a, a}));
    PlayerRecord winner = *storage.player(a);
    PlayerRecord loser = *storage.player(b);
    EXPECT_EQ(winner.score, 1016);
    EXPECT_EQ(loser.score, 984);
    EXPECT_EQ(winner.gameCount, 1);
    EXPECT_EQ(winner.winCount, 1);
    EXPECT_EQ(loser.gameCount, 1);
    EXPECT_EQ(loser.winCount, 0);
    // The next round of the same game counts again.
    EXPECT_TRUE(storage.recordResult({7, 1, b, a}));
    EXPECT_EQ(storage.player(b)->gameCount, 2);
}

TEST(DuelSqliteStorage, RanksFollowScoreThenAge)
{
    SqliteStorage storage;
    ASSERT_TRUE(storage.open(":memory:"));
    int64_t a = storage.login("a", "h", "A").playerId;
    int64_t b = storage.login("b", "h", "B").playerId;
    int64_t c = storage.login("c", "h", "C").playerId;
    storage.recordResult({1, 0, c, b});  // c 1016, a 1000, b 984
    EXPECT_EQ(storage.rank(c), 1);
    EXPECT_EQ(storage.rank(a), 2);
    EXPECT_EQ(storage.rank(b), 3);
    EXPECT_EQ(storage.rank(999), 0);
    std::vector<PlayerRecord> top = storage.top(2, 1);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].id, a);
    EXPECT_EQ(top[1].id, b);
    EXPECT_TRUE(storage.top(0, 0).empty());
    EXPECT_EQ(storage.top(20, 0).size(), 3u);
}

TEST(DuelSqliteStorage, PlayersAndGameIdsOutliveTheProcess)
{
    std::string path = freshFile("duel_storage_test.sqlite");
    int64_t a = 0;
    int64_t game = 0;
    {
        SqliteStorage storage;
        ASSERT_TRUE(storage.open(path));
        a = storage.login("a", "h", "A").playerId;
        int64_t b = storage.login("b", "h", "B").playerId;
        game = storage.newGameId();
        EXPECT_GT(game, 0);
        EXPECT_TRUE(storage.recordResult({game, 0, a, b}));
    }
    SqliteStorage storage;
    ASSERT_TRUE(storage.open(path));
    EXPECT_EQ(storage.player(a)->score, 1016);
    EXPECT_EQ(storage.login("a", "h", "").status, LoginStatus::found);
    EXPECT_GT(storage.newGameId(), game);
    EXPECT_FALSE(storage.recordResult({game, 0, a, a + 1}));
}

TEST(DuelSqliteStorage, AnUnopenableFileIsReported)
{
    duel::test::ServerLogCapture log;
    SqliteStorage storage;
    EXPECT_FALSE(storage.open("/nonexistent/dir/duel.sqlite"));
    EXPECT_TRUE(log.contains("cannot open"));
}

TEST(DuelRating, EloStepsFavourTheUnderdog)
{
    EXPECT_EQ(Rating::step(1000, 1000), 16);
    EXPECT_EQ(Rating::step(1400, 1000), 3);
    EXPECT_EQ(Rating::step(1000, 1400), 29);
    EXPECT_EQ(Rating::step(3000, 0), 1);
}
