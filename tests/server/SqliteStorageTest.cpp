/*
 * Checks the SQLite storage: accounts and their devices, recorded results, ratings, ranks, and
 * what survives closing and reopening a file. Most tests use a database in memory, which starts
 * empty and vanishes with the storage object; those about persistence or an older layout use a
 * file that is deleted beforehand. Players are made through login, and the ids it returns feed the
 * results, whose effect is then read back from the player records. The rating formula is checked
 * on its own at the end.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "server/Rating.h"
#include "server/SqliteStorage.h"
#include "tests/server/ServerLogCapture.h"
#include "tests/server/StorageContract.h"

using namespace duel;

namespace
{
// Returns a path in the test folder with nothing left from an earlier run. SQLite may keep recent
// writes in the "-wal" and "-shm" files beside the database, so these must go with it. Removing a
// file that does not exist is no error.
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
    // An empty nickname makes the storage name a new player after the id, for instance "player1".
    // On a later login it leaves the stored name as it is, as the checks below show.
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

    // A wrong device hash must change nothing: the name stays Ann and no second account appears.
    LoginResult thief = storage.login("g1", "hash-b", "Mallory");
    EXPECT_EQ(thief.status, LoginStatus::deviceMismatch);
    EXPECT_EQ(storage.player(first.playerId)->nickname, "Ann");
    EXPECT_EQ(storage.playerCount(), 1);
}

TEST(DuelSqliteStorage, NamesReachTheDatabaseOnlyAsValues)
{
    SqliteStorage storage;
    ASSERT_TRUE(storage.open(":memory:"));
    // Pasted into the SQL text, the quote would end the string and the rest would run as a
    // statement. It is used both as the account name and as the nickname.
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
    // The values are game, round, winner and loser.
    EXPECT_EQ(storage.recordResult({7, 0, a, b}), RecordStatus::applied);
    EXPECT_EQ(storage.recordResult({7, 0, a, b}), RecordStatus::duplicate);
    // Game and round alone identify a result, so a second report is a duplicate even when it names
    // the other player as the winner.
    EXPECT_EQ(storage.recordResult({7, 0, b, a}), RecordStatus::duplicate);
    // A player cannot beat himself. Such a result is answered as a duplicate although game 8 has
    // no result yet.
    EXPECT_EQ(storage.recordResult({8, 0, a, a}), RecordStatus::duplicate);
    PlayerRecord winner = *storage.player(a);
    PlayerRecord loser = *storage.player(b);
    EXPECT_EQ(winner.score, 1016);
    EXPECT_EQ(loser.score, 984);
    EXPECT_EQ(winner.gameCount, 1);
    EXPECT_EQ(winner.winCount, 1);
    EXPECT_EQ(loser.gameCount, 1);
    EXPECT_EQ(loser.winCount, 0);
    // The next round of the same game counts again.
    EXPECT_EQ(storage.recordResult({7, 1, b, a}), RecordStatus::applied);
    EXPECT_EQ(storage.player(b)->gameCount, 2);
}

TEST(DuelSqliteStorage, RepeatedResultsOfTheSamePairWithinADayCountForLess)
{
    SqliteStorage storage;
    ASSERT_TRUE(storage.open(":memory:"));
    int64_t a = storage.login("a", "h", "A").playerId;
    int64_t b = storage.login("b", "h", "B").playerId;
    int64_t c = storage.login("c", "h", "C").playerId;
    const int64_t hour = 60 * 60 * 1000;
    // a and b trade wins every hour: each step is halved once more, whoever wins.
    int64_t expected[] = {16, 8, 3, 2, 0, 0, 0};
    int64_t before = storage.player(a)->score;
    // The full step is 15 to 17 points here, a little more when the lower-rated player wins. It is
    // divided by 1, 2, 4, 8 and so on, and fractions are dropped: 16, 17 / 2 = 8, 15 / 4 = 3, 17 /
    // 8 = 2, 15 / 16 = 0.
    for (int64_t round = 0; round < 7; ++round)
    {
        // The sum of both ids minus the winner's gives the loser's.
        int64_t winner = round % 2 ? b : a;
        EXPECT_EQ(storage.recordResult({1, round, winner, a + b - winner, true, round * hour}),
                  RecordStatus::applied);
        int64_t now = storage.player(a)->score;
        EXPECT_EQ(std::abs(now - before), expected[round]) << round;
        before = now;
    }
    // Rounds that moved no points still count as games played.
    EXPECT_EQ(storage.player(a)->gameCount, 7);
    // Another opponent, or the same one a day later, counts in full again.
    int64_t aBefore = storage.player(a)->score;
    storage.recordResult({2, 0, c, a, true, 7 * hour});
    // The lower bound leaves room for the exact ratings, which are no longer equal by now.
    EXPECT_GE(aBefore - storage.player(a)->score, 15);
    int64_t bBefore = storage.player(b)->score;
    // The last round of the series was at hour 6, so one millisecond more than a day after it all
    // seven are too old to count. Were they still counted, the step would be 0.
    storage.recordResult({1, 7, b, a, true, 6 * hour + Storage::kDayMs + 1});
    EXPECT_GE(storage.player(b)->score - bBefore, 8);
}

TEST(DuelSqliteStorage, ALoginThatMayNotCreateFindsOnlyKnownAccounts)
{
    SqliteStorage storage;
    ASSERT_TRUE(storage.open(":memory:"));
    // The last argument says whether an account may be created. Without that permission an unknown
    // name leaves no player behind, while a known one logs in as usual.
    EXPECT_EQ(storage.login("a", "h", "A", false).status, LoginStatus::notCreated);
    EXPECT_EQ(storage.playerCount(), 0);
    EXPECT_EQ(storage.login("a", "h", "A", true).status, LoginStatus::created);
    EXPECT_EQ(storage.login("a", "h", "A", false).status, LoginStatus::found);
}

TEST(DuelSqliteStorage, AFileOfResultsWithoutTimesIsCarriedOver)
{
    std::string path = freshFile("duel_storage_old.sqlite");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // A results table without a time column, holding round 0 of game 1, as the storage must be
        // able to take over.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE results(game_id INTEGER NOT NULL, round INTEGER NOT NULL,"
                               " winner INTEGER NOT NULL, loser INTEGER NOT NULL, PRIMARY KEY(game_id, round));"
                               "INSERT INTO results VALUES(1, 0, 1, 2);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closed before the storage opens the same file, so that no second connection is in the
        // way.
        sqlite3_close(db);
    }
    SqliteStorage storage;
    ASSERT_TRUE(storage.open(path));
    int64_t a = storage.login("a", "h", "A").playerId;
    int64_t b = storage.login("b", "h", "B").playerId;
    // The row carried over still blocks its own game and round. Round 1 is new and counts in full,
    // 1000 + 16.
    EXPECT_EQ(storage.recordResult({1, 0, a, b, true, Storage::kDayMs * 3}), RecordStatus::duplicate);
    EXPECT_EQ(storage.recordResult({1, 1, a, b, true, Storage::kDayMs * 3}), RecordStatus::applied);
    EXPECT_EQ(storage.player(a)->score, 1016);
}

TEST(DuelSqliteStorage, KeepsTheStorageRules)
{
    SqliteStorage storage;
    ASSERT_TRUE(storage.open(":memory:"));
    duel::test::expectStorageContract(storage);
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
    // Rank 0 means that there is no such player.
    EXPECT_EQ(storage.rank(999), 0);
    // The first number is how many players to return, the second how many to skip: c is passed
    // over, and a and b follow.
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
        // The inner block ends the first storage, and with it the connection, before the file is
        // opened again.
        SqliteStorage storage;
        ASSERT_TRUE(storage.open(path));
        a = storage.login("a", "h", "A").playerId;
        int64_t b = storage.login("b", "h", "B").playerId;
        game = storage.newGameId();
        EXPECT_GT(game, 0);
        EXPECT_EQ(storage.recordResult({game, 0, a, b}), RecordStatus::applied);
    }
    SqliteStorage storage;
    ASSERT_TRUE(storage.open(path));
    EXPECT_EQ(storage.player(a)->score, 1016);
    EXPECT_EQ(storage.login("a", "h", "").status, LoginStatus::found);
    EXPECT_GT(storage.newGameId(), game);
    // The loser's id does not matter here, since the game and round are already taken.
    EXPECT_EQ(storage.recordResult({game, 0, a, a + 1}), RecordStatus::duplicate);
}

TEST(DuelSqliteStorage, AnUnopenableFileIsReported)
{
    duel::test::ServerLogCapture log;
    SqliteStorage storage;
    // The folder does not exist, so open must return false and leave a message in the log.
    EXPECT_FALSE(storage.open("/nonexistent/dir/duel.sqlite"));
    EXPECT_TRUE(log.contains("cannot open"));
}

TEST(DuelRating, EloStepsFavourTheUnderdog)
{
    // The arguments are the winner's and the loser's ratings. The steps fit 32 / (1 + 10^(lead /
    // 400)), rounded: a lead of 400 gives 32 / 11, about 3, and a deficit of 400 gives 29. The
    // last case shows that a win is worth at least 1.
    EXPECT_EQ(Rating::step(1000, 1000), 16);
    EXPECT_EQ(Rating::step(1400, 1000), 3);
    EXPECT_EQ(Rating::step(1000, 1400), 29);
    EXPECT_EQ(Rating::step(3000, 0), 1);
}
