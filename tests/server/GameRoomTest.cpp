/*
 * Drives a single GameRoom through loading, play, the end of a round and a restart, without the
 * service around it. Sides are numbered 0 and 1; both must report loading 101 before states are
 * relayed. A state sent by one side waits in the room until the other side synchronizes, and a
 * decided round gives one DuelResult through takeResult and a verdict to each side. Time comes in
 * as a parameter, so silence is tested by raising _now.
 */
#include <gtest/gtest.h>

#include "server/BoardStateCheck.h"
#include "server/GameRoom.h"
#include "tests/server/BoardStates.h"

using namespace duel;

namespace
{
constexpr int64_t kA = 11;
constexpr int64_t kB = 22;

class DuelGameRoomTest : public ::testing::Test
{
protected:
    // Snapshots come out of the real check, so their text is the compact form that the room
    // relays.
    BoardSnapshot board(int sequence, int session, int health, int state = 0, int score = 0)
    {
        std::string problem;
        std::optional<BoardSnapshot> snapshot =
            _check.check(test::boardState(sequence, session, health, state, score), problem);
        EXPECT_TRUE(snapshot) << problem;
        return *snapshot;
    }

    // The reply is what the sender itself receives, that is, news from the other side; whether the
    // state arrived shows in a poll of that other side.
    SyncReply send(int side, const BoardSnapshot& snapshot)
    {
        return _room.synchronize(side, &snapshot, _now);
    }
    SyncReply poll(int side) { return _room.synchronize(side, nullptr, _now); }

    void play()
    {
        _room.reportLoading(0, 101, _now);
        _room.reportLoading(1, 101, _now);
        ASSERT_EQ(_room.phase(), Phase::playing);
    }

    NameList _names;
    // Members are initialised in the order declared: _names has to stand before _check, and _now
    // before _room, because they are used to build them.
    BoardStateCheck _check{_names};
    int64_t _now = 1000;
    GameRoom _room{5, kA, kB, _now};
};
}  // namespace

TEST_F(DuelGameRoomTest, LoadingReportsMeetAt101)
{
    EXPECT_EQ(_room.sideOf(kA), 0);
    EXPECT_EQ(_room.sideOf(kB), 1);
    EXPECT_EQ(_room.sideOf(33), -1);
    EXPECT_EQ(_room.reportLoading(0, 40, _now), 0);
    // A report returns the other side's latest percentage: 40 here, 100 for the next one. Loading
    // to 100 is not enough to begin; both sides have to reach 101.
    EXPECT_EQ(_room.reportLoading(1, 100, _now), 40);
    EXPECT_EQ(_room.reportLoading(0, 101, _now), 100);
    EXPECT_EQ(_room.phase(), Phase::loading);
    EXPECT_EQ(_room.reportLoading(1, 101, _now), 101);
    EXPECT_EQ(_room.phase(), Phase::playing);
    EXPECT_EQ(_room.reportLoading(0, 101, _now), 101);
}

TEST_F(DuelGameRoomTest, EachBoardStateReachesTheOtherSideOnceAndTheNewestWins)
{
    EXPECT_TRUE(send(0, board(0, 0, 20)).gameData.empty());  // not relayed before play begins
    play();
    BoardSnapshot first = board(1, 0, 20);
    EXPECT_TRUE(send(0, first).gameData.empty());
    EXPECT_TRUE(_room.hasSyncNews(1));
    EXPECT_EQ(poll(1).gameData, first.text);
    // Fetching the state uses it up, so a second poll brings nothing until side 0 sends a newer
    // one.
    EXPECT_TRUE(poll(1).gameData.empty());
    EXPECT_FALSE(_room.hasSyncNews(1));

    // A repeat (the client runs two exchanges on one text) and an older state are not relayed again.
    send(0, first);
    send(0, board(0, 0, 20));
    EXPECT_TRUE(poll(1).gameData.empty());

    // Of two states sent in between, only the newer goes out.
    send(0, board(2, 0, 19));
    BoardSnapshot third = board(3, 0, 18);
    send(0, third);
    SyncReply reply = poll(1);
    EXPECT_EQ(reply.gameData, third.text);
    EXPECT_EQ(reply.outcome, "");
    // Both sides still have lives, so exchanging states has decided nothing.
    EXPECT_FALSE(_room.takeResult());
}

TEST_F(DuelGameRoomTest, ASideWithNoLivesLeftLosesAndTheResultIsHandedOutOnce)
{
    play();
    send(0, board(4, 0, 12, 0, 300));
    // The losing side hears its verdict in the answer to the state that decided it.
    EXPECT_EQ(send(1, board(6, 0, 0, 2, 150)).outcome, "lose");
    EXPECT_EQ(_room.phase(), Phase::finished);
    std::optional<DuelResult> result = _room.takeResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->gameId, 5);
    EXPECT_EQ(result->round, 0);
    EXPECT_EQ(result->winnerId, kA);
    EXPECT_EQ(result->loserId, kB);
    EXPECT_FALSE(_room.takeResult());

    // Each side gets its verdict once, as a state of its own round without units.
    SyncReply winner = poll(0);
    EXPECT_EQ(winner.outcome, "win");
    // The verdict has id 7, one above the 6 that side 1 sent last, so it counts as newer than that
    // state. It must also pass the check that the clients' own states go through.
    EXPECT_NE(winner.gameData.find("\"id\":7,\"sessionid\":0,\"health\":0,\"state\":1"), std::string::npos)
        << winner.gameData;
    std::string problem;
    EXPECT_TRUE(_check.check(winner.gameData, problem)) << problem;
    EXPECT_TRUE(poll(0).outcome.empty());
    EXPECT_TRUE(poll(1).outcome.empty());
    // Reports after the decision are answered from it: side 0 is confirmed, side 1's claim is
    // denied, and no second result appears.
    EXPECT_TRUE(_room.reportResult(0, true, _now));
    EXPECT_FALSE(_room.reportResult(1, true, _now));
    EXPECT_FALSE(_room.takeResult());
}

TEST_F(DuelGameRoomTest, AClaimedWinIsJudgedByTheLivesSeen)
{
    struct Case
    {
        int claimerHealth;  // -1: no board state from the claimer
        int otherHealth;    // -1: none from the opponent
        int claimerScore;
        int otherScore;
        bool claimerWins;
    };
    // Lives are compared first, so 5 against 10 loses in spite of 900 points. Equal lives go to
    // the higher score, and a full tie, 7 and 200 each, goes against the claimer. A claimer with 3
    // lives wins over an opponent that sent no state.
    const Case cases[] = {
        {10, 5, 0, 900, true}, {5, 10, 900, 0, false}, {7, 7, 300, 200, true}, {7, 7, 200, 200, false},
        {-1, 5, 0, 0, false},  {-1, -1, 0, 0, false},  {3, -1, 0, 0, true},
    };
    for (const Case& c : cases)
    {
        // A new room for each case, since a decided round would answer the following claims.
        GameRoom room(9, kA, kB, _now);
        room.reportLoading(0, 101, _now);
        room.reportLoading(1, 101, _now);
        if (c.otherHealth >= 0)
        {
            BoardSnapshot other = board(1, 0, c.otherHealth, 0, c.otherScore);
            room.synchronize(1, &other, _now);
        }
        // The opponent's state goes in first, so it is known by the time the claim is judged.
        if (c.claimerHealth >= 0)
        {
            BoardSnapshot mine = board(1, 0, c.claimerHealth, 0, c.claimerScore);
            room.synchronize(0, &mine, _now);
        }
        EXPECT_EQ(room.reportResult(0, true, _now), c.claimerWins)
            << c.claimerHealth << " vs " << c.otherHealth;
        std::optional<DuelResult> result = room.takeResult();
        // A claim without play of its own this round belongs to an earlier one: it decides nothing.
        if (c.claimerHealth < 0)
        {
            EXPECT_FALSE(result);
            continue;
        }
        ASSERT_TRUE(result);
        EXPECT_EQ(result->winnerId, c.claimerWins ? kA : kB);
    }
}

TEST_F(DuelGameRoomTest, AStateOfWonInTheBoardStateIsAClaimToo)
{
    play();
    send(1, board(1, 0, 9));
    // State 1 claims the win with 4 lives against 9, so the claim is judged like a report and
    // turns into a defeat in the same answer.
    EXPECT_EQ(send(0, board(1, 0, 4, 1)).outcome, "lose");
    EXPECT_EQ(_room.takeResult()->winnerId, kB);
    EXPECT_EQ(poll(1).outcome, "win");
}

TEST_F(DuelGameRoomTest, LeavingForfeitsUntilTheRoundIsDecided)
{
    _room.reportLoading(0, 101, _now);
    EXPECT_EQ(_room.reportAction(1, FinishAction::leave, _now), FinishAction::wait);
    // Leaving counts as a forfeit even though play has not begun: side 1 never reported any
    // loading.
    EXPECT_EQ(_room.takeResult()->winnerId, kA);
    // The survivor is let into play and then told it won.
    EXPECT_EQ(_room.reportLoading(0, 101, _now), 101);
    EXPECT_EQ(send(0, board(0, 0, 20)).outcome, "win");
    // A restart needs both sides. With the other one gone the answer is leave and the round stays
    // finished.
    EXPECT_EQ(_room.reportAction(0, FinishAction::restart, _now), FinishAction::leave);
    EXPECT_EQ(_room.phase(), Phase::finished);
    _room.leave(0, _now);
    EXPECT_TRUE(_room.abandoned());
    EXPECT_FALSE(_room.takeResult());
}

TEST_F(DuelGameRoomTest, SilenceForfeitsTheSideSilentLonger)
{
    Limits limits;
    play();
    // Side 1 is heard 2000 ms after side 0. When the clock then moves on by the limit, side 1 has
    // been silent for exactly the limit, which is still allowed, and side 0 for 2000 ms more.
    _now += 2000;
    poll(1);
    _now += limits.playingSilenceMs;  // side 0 silent past the limit, side 1 not yet
    _room.expire(_now, limits);
    EXPECT_EQ(_room.takeResult()->winnerId, kB);
    EXPECT_TRUE(_room.isGone(0));
    EXPECT_FALSE(_room.isGone(1));
    EXPECT_EQ(_room.reportAction(1, FinishAction::wait, _now), FinishAction::leave);
    // After the result a different limit applies. One millisecond beyond it the last side counts
    // as gone too, and the room is abandoned without a new result.
    _now += limits.finishedSilenceMs + 1;
    _room.expire(_now, limits);
    EXPECT_TRUE(_room.abandoned());
    EXPECT_FALSE(_room.takeResult());
}

TEST_F(DuelGameRoomTest, BothRestartingStartsTheNextRound)
{
    play();
    send(0, board(5, 0, 0, 2));
    EXPECT_EQ(_room.takeResult()->winnerId, kB);
    EXPECT_EQ(_room.reportAction(0, FinishAction::wait, _now), FinishAction::wait);
    EXPECT_FALSE(_room.hasActionNews(0));
    // The first side to ask for a restart is told to wait, and its wish becomes news for the other
    // side. The second request completes the pair and starts round 1 at once.
    EXPECT_EQ(_room.reportAction(1, FinishAction::restart, _now), FinishAction::wait);
    EXPECT_TRUE(_room.hasActionNews(0));
    EXPECT_EQ(_room.reportAction(0, FinishAction::restart, _now), FinishAction::restart);
    EXPECT_EQ(_room.round(), 1);
    EXPECT_EQ(_room.phase(), Phase::loading);
    // The side that asked first still learns of the restart on its next request.
    EXPECT_EQ(_room.reportAction(1, FinishAction::restart, _now), FinishAction::restart);
    // The percentages start again from 0 in the new round; the 101 of the previous one would let
    // play begin too early.
    EXPECT_EQ(_room.reportLoading(1, 50, _now), 0);

    play();
    send(0, board(9, 0, 20));  // a late state of round 0
    EXPECT_TRUE(poll(1).gameData.empty());
    // The session number is the round. The late state above has the higher id 9 but belongs to
    // round 0 and is dropped, while id 0 of round 1 is relayed, because ids are compared within
    // one round.
    BoardSnapshot next = board(0, 1, 20);
    send(0, next);
    EXPECT_EQ(poll(1).gameData, next.text);
    // No lives are enough to lose, even while the state member still says 0.
    send(1, board(1, 1, 0));
    std::optional<DuelResult> second = _room.takeResult();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->round, 1);
    EXPECT_EQ(second->winnerId, kA);
    // The restart wishes of the last round no longer count, so this round's first request gets
    // wait.
    EXPECT_EQ(_room.reportAction(1, FinishAction::wait, _now), FinishAction::wait);
}

TEST_F(DuelGameRoomTest, ARoomReadsBackFromItsBytesAsItWas)
{
    play();
    send(0, board(3, 0, 12, 0, 40));
    send(1, board(2, 0, 9, 0, 30));
    // Side 1 takes its news before the room is encoded, while side 0's stays unread. The copy must
    // keep both facts: nothing new for side 1, and the waiting state for side 0.
    poll(1);
    std::optional<GameRoom> copy = GameRoom::decode(_room.encode());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->encode(), _room.encode());
    EXPECT_EQ(copy->phase(), Phase::playing);
    EXPECT_FALSE(copy->hasSyncNews(1));
    EXPECT_EQ(copy->synchronize(0, nullptr, _now).gameData, board(2, 0, 9, 0, 30).text);
    std::string bytes = _room.encode();
    // One byte missing, one byte too many and no bytes at all are each refused, so a damaged room
    // is not restored in part.
    EXPECT_FALSE(GameRoom::decode(bytes.substr(0, bytes.size() - 1)));
    EXPECT_FALSE(GameRoom::decode(bytes + "x"));
    EXPECT_FALSE(GameRoom::decode(""));
}

TEST_F(DuelGameRoomTest, AResultNotStoredInTimeIsHandedOutAgainUntilSettled)
{
    Limits limits;
    // The clock does not move during this game, so a minimum playing time above zero would stand
    // in the way of a rated result.
    limits.minPlayMs = 0;
    GameRoom room(8, kA, kB, _now, limits);
    room.reportLoading(0, 101, _now);
    room.reportLoading(1, 101, _now);
    BoardSnapshot mine = board(1, 0, 20);
    BoardSnapshot theirs = board(1, 0, 0, 2);
    room.synchronize(0, &mine, _now);
    room.synchronize(1, &theirs, _now);
    std::optional<DuelResult> result = room.takeResult();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->rated);
    EXPECT_TRUE(room.awaitingSettlement());
    EXPECT_TRUE(room.synchronize(0, nullptr, _now).outcome.empty());  // not told before it is stored
    // With a wait of 5000 ms the result is not overdue after 1000 but is after 6000. Handing it
    // out again restarts the wait, so at 7000 just 1000 ms have passed and nothing comes.
    EXPECT_FALSE(room.overdueResult(_now + 1000, 5000));
    std::optional<DuelResult> again = room.overdueResult(_now + 6000, 5000);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->round, result->round);
    EXPECT_FALSE(room.overdueResult(_now + 7000, 5000));
    // Settling names the round that was stored. It ends the repeats and releases the verdict that
    // side 0 was refused above.
    room.settle(result->round);
    EXPECT_FALSE(room.overdueResult(_now + 20000, 5000));
    EXPECT_EQ(room.synchronize(0, nullptr, _now).outcome, "win");
}
