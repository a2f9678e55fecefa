/*
 * Runs one fixed story of three players against whatever storage it is given and checks each
 * answer. Later checks build on earlier steps: the ranks need the two recorded rounds, and the
 * count of three needs a storage that was empty at the start. A failed ASSERT leaves just this
 * function, so the calling test goes on.
 */
#include "tests/server/StorageContract.h"

#include <gtest/gtest.h>

namespace duel::test
{
void expectStorageContract(Storage& storage)
{
    LoginResult ann = storage.login("ann", "hash-a", "");
    ASSERT_EQ(ann.status, LoginStatus::created);
    EXPECT_EQ(storage.player(ann.playerId)->nickname, "player" + std::to_string(ann.playerId));
    EXPECT_EQ(storage.login("ann", "hash-a", "Ann").status, LoginStatus::found);
    EXPECT_EQ(storage.login("ann", "hash-b", "Mallory").status, LoginStatus::deviceMismatch);
    EXPECT_EQ(storage.player(ann.playerId)->nickname, "Ann");
    // The refused login must leave nothing behind, or the next one would not create Bob and his
    // hash could clash.
    EXPECT_EQ(storage.login("bob", "hash-b", "Bob", false).status, LoginStatus::notCreated);
    int64_t bob = storage.login("bob", "hash-b", "Bob").playerId;
    int64_t cid = storage.login("cid", "hash-c", "Cid' OR 1=1; --").playerId;
    EXPECT_EQ(storage.player(cid)->nickname, "Cid' OR 1=1; --");
    EXPECT_EQ(storage.playerCount(), 3);

    int64_t game = storage.newGameId();
    EXPECT_GT(game, 0);
    EXPECT_GT(storage.newGameId(), game);
    const int64_t hour = 60 * 60 * 1000;
    EXPECT_EQ(storage.recordResult({game, 0, ann.playerId, bob, true, hour}), RecordStatus::applied);
    EXPECT_EQ(storage.recordResult({game, 0, bob, ann.playerId, true, hour}), RecordStatus::duplicate);
    EXPECT_EQ(storage.player(ann.playerId)->score, 1016);
    EXPECT_EQ(storage.player(bob)->score, 984);
    // The same pair again within the day: half the step.
    EXPECT_EQ(storage.recordResult({game, 1, ann.playerId, bob, true, 2 * hour}), RecordStatus::applied);
    // Ann now leads 1016 to 984, so a full step would be 15; half of it, rounded down, is 7.
    EXPECT_EQ(storage.player(ann.playerId)->score, 1016 + 7);
    EXPECT_EQ(storage.player(ann.playerId)->gameCount, 2);
    EXPECT_EQ(storage.player(bob)->winCount, 0);

    EXPECT_EQ(storage.rank(ann.playerId), 1);
    // Cid has not played and stays at 1000, between Ann at 1023 and Bob at 977.
    EXPECT_EQ(storage.rank(cid), 2);
    EXPECT_EQ(storage.rank(bob), 3);
    EXPECT_EQ(storage.rank(999999), 0);
    std::vector<PlayerRecord> top = storage.top(2, 1);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].id, cid);
    EXPECT_EQ(top[1].id, bob);
    EXPECT_FALSE(storage.player(999999));
}
}  // namespace duel::test
