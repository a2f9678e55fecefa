/*
 * Plays numbered players polling search() and checks each answer: searching, paired, formed or
 * stopped. A waiting player learns of a pairing by asking again, so the order of the asks is the
 * scenario. Time is a number moved by hand and game ids come from a counter, so timeouts and ids
 * can be checked exactly.
 */
#include <gtest/gtest.h>

#include "server/Matchmaker.h"

using namespace duel;
using Kind = SearchReply::Kind;

namespace
{
class DuelMatchmakerTest : public ::testing::Test
{
protected:
    SearchReply ask(int64_t player, SearchState state, int64_t bet = 50)
    {
        return _matchmaker.search(player, bet, state, _now);
    }

    int64_t _nextGame = 100;
    int64_t _now = 0;
    // Ids start at 100 and rise by one per draw. 5000 ms is the silence limit: a player last seen
    // 4 s ago is still paired, one silent for 6 s is not.
    Matchmaker _matchmaker{[this] { return _nextGame++; }, 5000};
};
}  // namespace

TEST_F(DuelMatchmakerTest, TwoPlayersPairAndFormAGameWhenBothAreReady)
{
    EXPECT_EQ(ask(1, SearchState::wait).kind, Kind::searching);
    SearchReply second = ask(2, SearchState::wait);
    EXPECT_EQ(second.kind, Kind::paired);
    EXPECT_EQ(second.opponentId, 1);
    EXPECT_FALSE(second.opponentReady);
    EXPECT_EQ(second.gameId, 100);

    SearchReply first = ask(1, SearchState::wait);
    EXPECT_EQ(first.kind, Kind::paired);
    EXPECT_EQ(first.opponentId, 2);
    EXPECT_EQ(first.gameId, 100);

    SearchReply secondReady = ask(2, SearchState::ready);
    EXPECT_EQ(secondReady.kind, Kind::paired);
    // opponentReady speaks of the partner, not the asker. Player 2 repeating its own ready must
    // not count as player 1's, or one player could form a game alone.
    EXPECT_FALSE(secondReady.opponentReady);
    EXPECT_TRUE(ask(2, SearchState::ready).kind == Kind::paired);

    SearchReply formed = ask(1, SearchState::ready);
    EXPECT_EQ(formed.kind, Kind::formed);
    EXPECT_EQ(formed.opponentId, 2);
    EXPECT_EQ(formed.gameId, 100);
    EXPECT_EQ(_matchmaker.searchingCount(), 0u);
}

TEST_F(DuelMatchmakerTest, AThirdPlayerWaitsAloneAndOnlyEqualBetsPair)
{
    ask(1, SearchState::wait);
    ask(2, SearchState::wait);
    EXPECT_EQ(ask(3, SearchState::wait).kind, Kind::searching);
    EXPECT_EQ(ask(4, SearchState::wait, 100).kind, Kind::searching);
    SearchReply fifth = ask(5, SearchState::wait, 100);
    EXPECT_EQ(fifth.kind, Kind::paired);
    EXPECT_EQ(fifth.opponentId, 4);
    // Player 3 has waited longest, but at 50, so player 5 at 100 was given player 4 instead.
    EXPECT_EQ(ask(3, SearchState::wait).kind, Kind::searching);
}

TEST_F(DuelMatchmakerTest, AReadyFromAnUnpairedPlayerOnlySearches)
{
    EXPECT_EQ(ask(1, SearchState::ready).kind, Kind::searching);
    SearchReply second = ask(2, SearchState::ready);
    EXPECT_EQ(second.kind, Kind::paired);
    // Player 1's ready came before it had an opponent to accept, so it does not carry over into
    // the pairing.
    EXPECT_FALSE(second.opponentReady);
}

TEST_F(DuelMatchmakerTest, BreakDissolvesThePairingAndThePartnerSearchesFirstInLine)
{
    ask(1, SearchState::wait);
    ask(2, SearchState::wait);
    ask(3, SearchState::wait);
    ask(2, SearchState::ready);
    EXPECT_EQ(ask(1, SearchState::stop).kind, Kind::stopped);
    EXPECT_EQ(ask(1, SearchState::stop).kind, Kind::stopped);

    // Player 2's acceptance was for player 1; the new pairing with 3 starts unaccepted.
    SearchReply third = ask(3, SearchState::wait);
    EXPECT_EQ(third.kind, Kind::paired);
    EXPECT_EQ(third.opponentId, 2);
    EXPECT_FALSE(third.opponentReady);
    // Game 100 belonged to the dissolved pairing; the new one draws its own id.
    EXPECT_NE(third.gameId, 100);
}

TEST_F(DuelMatchmakerTest, SilentSearchersAreDroppedAndSkipped)
{
    ask(1, SearchState::wait);
    _now = 4000;
    ask(2, SearchState::wait);  // pairs with 1, seen 4 s ago
    _now = 6000;
    _matchmaker.expire(_now);  // 1 silent for 6 s: dropped, 2 searches on
    EXPECT_EQ(_matchmaker.searchingCount(), 1u);
    // This ask also marks player 2 as seen at 6 s, which the next step relies on.
    EXPECT_EQ(ask(2, SearchState::ready).kind, Kind::searching);

    // 2 was last seen at 6 s: too long ago to be offered to 3.
    _now = 12000;
    // No expire() runs here, so search() itself has to pass over the stale player: 12000 - 6000 is
    // more than 5000.
    EXPECT_EQ(ask(3, SearchState::wait).kind, Kind::searching);
}

TEST_F(DuelMatchmakerTest, WithoutAGameIdNoPairingIsMade)
{
    Matchmaker broken([] { return int64_t(0); }, 5000);
    broken.search(1, 50, SearchState::wait, 0);
    // Id 0 means no game was given, so player 2 keeps searching despite an equal bet.
    EXPECT_EQ(broken.search(2, 50, SearchState::wait, 0).kind, Kind::searching);
}

TEST_F(DuelMatchmakerTest, SearchesReadBackFromTheirBytesAndGoOn)
{
    ask(1, SearchState::wait);
    ask(2, SearchState::wait, 70);
    ask(3, SearchState::wait);  // paired with 1
    ask(4, SearchState::wait);
    Matchmaker copy([this] { return _nextGame++; }, 5000);
    ASSERT_TRUE(copy.decode(_matchmaker.encode()));
    EXPECT_EQ(copy.encode(), _matchmaker.encode());
    // Paired players still count until their game forms: 1 with 3, plus 2 and 4 alone.
    EXPECT_EQ(copy.searchingCount(), 4u);
    EXPECT_EQ(copy.search(5, 70, SearchState::wait, _now).opponentId, 2);
    EXPECT_EQ(copy.search(1, 50, SearchState::ready, _now).opponentId, 3);
    EXPECT_EQ(copy.search(6, 50, SearchState::wait, _now).opponentId, 4);
    std::string bytes = _matchmaker.encode();
    EXPECT_FALSE(copy.decode(bytes.substr(0, bytes.size() - 3)));
    // A failed decode leaves the matchmaker empty, without the searches it held before the call.
    EXPECT_EQ(copy.searchingCount(), 0u);
}

TEST_F(DuelMatchmakerTest, AReadyThatCrossesTheFormingIsToldTheSameGame)
{
    ask(1, SearchState::wait);
    ask(2, SearchState::wait);
    ask(1, SearchState::ready);
    ASSERT_EQ(ask(2, SearchState::ready).kind, Kind::formed);
    // Player 1 asks again before the game's room exists: the same game, not a new search.
    SearchReply again = ask(1, SearchState::ready);
    EXPECT_EQ(again.kind, Kind::paired);
    EXPECT_TRUE(again.opponentReady);
    EXPECT_EQ(again.opponentId, 2);
    EXPECT_EQ(again.gameId, 100);
    // A new search ("wait") forgets it.
    EXPECT_EQ(ask(1, SearchState::wait).kind, Kind::searching);
    _now += 6000;
    _matchmaker.expire(_now);
    // After 6 s the formed game is forgotten for player 2 too, and player 1's new search has
    // expired, so nobody is left to pair with.
    EXPECT_EQ(ask(2, SearchState::ready).kind, Kind::searching);
}
