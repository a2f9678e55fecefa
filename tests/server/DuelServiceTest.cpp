/*
 * Runs whole requests of several players against the service under a clock that the tests move by
 * hand. Players sign in through the fixture, get paired by search or startDuel, and exchange
 * states; silence is made by advancing the clock while one side sends nothing. The time limits for
 * silent sides take effect in sweep, so the tests call it after moving the clock. Outcomes are
 * read from the answers and from the stored player records.
 */
#include "tests/server/BoardStates.h"
#include "tests/server/ServiceFixture.h"

using namespace duel;
using namespace duel::test;

namespace
{
// -1 stands for a missing or non-integer member, which keeps it apart from a game_id of 0.
int64_t numberOf(const rapidjson::Document& answer, const char* key)
{
    return answer.HasMember(key) && answer[key].IsInt64() ? answer[key].GetInt64() : -1;
}

class DuelServiceTest : public ServiceFixture
{
};
}  // namespace

TEST_F(DuelServiceTest, APairingWhoseOtherSideFallsSilentDissolves)
{
    auto a = player("a");
    auto b = player("b");
    a->search("wait");
    EXPECT_EQ(resultOf(b->search("wait")), "ok");
    clock.advance(service->limits().searchSilenceMs + 1000);
    b->search("ready");  // b keeps asking; a does not
    // The sweep has to follow b's request; before it, both sides would have been silent past the
    // limit.
    service->sweep();
    rapidjson::Document alone = b->search("ready");
    EXPECT_EQ(resultOf(alone), "searching");
    EXPECT_FALSE(alone.HasMember("opponent_state"));
    EXPECT_EQ(numberOf(alone, "game_id"), 0);

    // The dissolved pairing leaves b in the search, so the next player to come is offered b.
    auto c = player("c");
    rapidjson::Document offered = c->search("wait");
    EXPECT_EQ(resultOf(offered), "ok");
    EXPECT_EQ(textOf(offered["opponent"], "id"), std::to_string(b->id));
}

TEST_F(DuelServiceTest, AGameWhoseSideFallsSilentIsForfeitedAndCountedOnce)
{
    auto a = player("a");
    auto b = player("b");
    startDuel(*a, *b);
    a->sync(boardState(0, 0, 20));
    b->sync(boardState(0, 0, 20));
    for (int i = 0; i < 5; ++i)
    {
        // Five steps of 2000 ms leave b silent for 10000 ms, while a is never silent for longer
        // than one step.
        clock.advance(2000);
        a->sync(boardState(i + 1, 0, 20));
        service->sweep();
    }
    rapidjson::Document verdict = a->sync(boardState(9, 0, 20));
    EXPECT_EQ(textOf(verdict, "outcome"), "win");
    EXPECT_EQ(record(*a).winCount, 1);
    EXPECT_EQ(record(*b).gameCount, 1);
    // The client's own report arrives after the forfeit was counted. It is answered with the
    // verdict, and neither it nor the next sweep adds a second game.
    EXPECT_EQ(textOf(a->winReport(true), "state"), "win");
    service->sweep();
    EXPECT_EQ(record(*a).gameCount, 1);
    // Both players start at kStartScore, and a win between equals is worth 16 points here.
    EXPECT_EQ(record(*a).score, Storage::kStartScore + 16);
    EXPECT_TRUE(log.contains("beat player " + std::to_string(b->id)));
}

TEST_F(DuelServiceTest, SearchingAgainLeavesTheRunningGame)
{
    auto a = player("a");
    auto b = player("b");
    startDuel(*a, *b);
    int64_t game = a->gameId;
    // The late "ready" of the lobby is answered with the same game.
    EXPECT_EQ(textOf(a->search("ready"), "opponent_state"), "ready");
    EXPECT_EQ(a->gameId, game);
    a->sync(boardState(0, 0, 20));
    b->sync(boardState(0, 0, 20));
    b->gameId = game;
    // Asking for a new opponent in the middle of a game gives the game up, so a wins without
    // reporting anything.
    EXPECT_EQ(resultOf(b->search("wait")), "searching");
    service->flushResults();
    EXPECT_EQ(record(*a).winCount, 1);
    a->gameId = game;
    EXPECT_EQ(textOf(a->action("wait"), "opponent_action"), "break");
}

TEST_F(DuelServiceTest, IdleSessionsExpireAndCountAsOffline)
{
    auto a = player("a");
    auto b = player("b");
    EXPECT_EQ(numberOf(a->statistic(20, 0), "online_count"), 2);
    clock.advance(service->limits().onlineWindowMs + 1000);
    // a's own request makes it active again before the count is taken, so 1 is a itself and b has
    // dropped out.
    EXPECT_EQ(numberOf(a->statistic(20, 0), "online_count"), 1);
    clock.advance(service->limits().sessionIdleMs + 1000);
    service->sweep();
    // Asking for a player's own entry needs a live session, and the sweep has removed it; a new
    // login brings it back.
    EXPECT_EQ(textOf(a->statistic(0, 0, a->id), "error"), "bad_token");
    EXPECT_EQ(resultOf(a->statistic(20, 0)), "ok");  // the leaderboard needs no session
    EXPECT_TRUE(a->login());
    EXPECT_EQ(resultOf(a->statistic(0, 0, a->id)), "ok");
}

TEST_F(DuelServiceTest, ANewLoginReplacesTheOldToken)
{
    auto a = player("a");
    std::string old = a->token;
    EXPECT_TRUE(a->login());
    EXPECT_NE(a->token, old);
    std::string fresh = a->token;
    a->token = old;
    // The old token is refused at once, without any time passing; the fresh one still works
    // afterwards, so the failed try does not end the session.
    EXPECT_EQ(textOf(a->statistic(0, 0, a->id), "error"), "bad_token");
    a->token = fresh;
    EXPECT_EQ(resultOf(a->statistic(0, 0, a->id)), "ok");
}

TEST_F(DuelServiceTest, BotDuelReportsChangeNothing)
{
    auto a = player("a");
    // No search came before, so the report names game 0. With the bot flag the answer just echoes
    // the claim, and the record below stays at its starting values.
    EXPECT_EQ(textOf(a->winReport(true, true), "state"), "win");
    EXPECT_EQ(textOf(a->winReport(false, true), "state"), "lose");
    EXPECT_EQ(record(*a).gameCount, 0);
    EXPECT_EQ(record(*a).score, Storage::kStartScore);
}
