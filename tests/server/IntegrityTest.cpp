// Rounds that were not played, reports that come late, lives that rise and accounts that farm each
// other: none of them moves a rating the way an honest round does.
#include "tests/server/BoardStates.h"
#include "tests/server/ServiceFixture.h"

using namespace duel;
using namespace duel::test;

namespace
{
class DuelIntegrityTest : public ServiceFixture
{
protected:
    DuelIntegrityTest() : ServiceFixture(fair()) {}

    static Limits fair()
    {
        Limits limits = quickLimits();
        limits.minPlayMs = 20000;
        limits.newAccountsPerHour = 3;
        return limits;
    }

    // Both sides send a state every half second for the given time, with the lives given.
    void play(DuelClient& a, DuelClient& b, int64_t ms, int round, int aLives = 20, int bLives = 20)
    {
        for (int64_t t = 0; t <= ms; t += 500)
        {
            ++_sequence;
            a.sync(boardState(_sequence, round, aLives));
            b.sync(boardState(_sequence, round, bLives));
            clock.advance(500);
        }
    }

    void restart(DuelClient& a, DuelClient& b)
    {
        a.action("restart");
        b.action("restart");
        a.action("restart");
        a.loading(101);
        b.loading(101);
        _sequence = 0;
    }

    int64_t score(const DuelClient& client)
    {
        service->flushResults();
        return record(client).score;
    }

    int _sequence = 0;
};
}  // namespace

TEST_F(DuelIntegrityTest, ARoundNotPlayedByBothSidesChangesNoRating)
{
    auto a = player("a");
    auto b = player("b");
    startDuel(*a, *b);
    // Reports with no play of the round behind them decide nothing.
    EXPECT_EQ(textOf(b->winReport(false), "state"), "lose");
    EXPECT_EQ(textOf(a->winReport(true), "state"), "lose");
    // A few seconds of play, then one side gives up: decided, but not rated.
    play(*a, *b, 3000, 0);
    EXPECT_EQ(textOf(b->winReport(false), "state"), "lose");
    EXPECT_EQ(textOf(a->winReport(true), "state"), "win");
    EXPECT_EQ(score(*a), 1000);
    EXPECT_EQ(record(*a).gameCount, 0);
    EXPECT_TRUE(log.contains("not rated"));

    // A round decided while loading (a side leaves) counts for nothing either.
    restart(*a, *b);
    auto c = player("c", "", "10.0.0.3");
    auto d = player("d", "", "10.0.0.4");
    c->search("wait");
    d->search("wait");
    c->search("ready");
    d->search("ready");
    c->loading(40);
    d->action("break");
    EXPECT_EQ(textOf(c->winReport(true), "state"), "win");
    EXPECT_EQ(score(*c), 1000);

    // A round both sides played for the least span is rated.
    play(*a, *b, 21000, 1, 20, 5);
    EXPECT_EQ(textOf(b->winReport(false), "state"), "lose");
    EXPECT_EQ(score(*a), 1016);
    EXPECT_EQ(score(*b), 984);
}

TEST_F(DuelIntegrityTest, AReportRepeatedAfterTheRestartDecidesNothing)
{
    auto a = player("a");
    auto b = player("b");
    startDuel(*a, *b);
    play(*a, *b, 21000, 0, 20, 10);
    EXPECT_EQ(textOf(a->winReport(true), "state"), "win");
    restart(*a, *b);
    // The repeated reports of round 0 get round 0's verdicts and leave round 1 open.
    EXPECT_EQ(textOf(a->winReport(true), "state"), "win");
    EXPECT_EQ(textOf(b->winReport(true), "state"), "lose");
    EXPECT_EQ(textOf(b->winReport(false), "state"), "lose");
    play(*a, *b, 21000, 1, 4, 15);
    EXPECT_EQ(textOf(b->winReport(true), "state"), "win");
    EXPECT_EQ(score(*a), 1000 + 16 - 8);
    EXPECT_EQ(record(*b).winCount, 1);
}

TEST_F(DuelIntegrityTest, RisingLivesAreJudgedByTheFewestShown)
{
    auto a = player("a");
    auto b = player("b");
    startDuel(*a, *b);
    play(*a, *b, 10000, 0, 20, 10);
    play(*a, *b, 6000, 0, 3, 10);
    play(*a, *b, 6000, 0, 1000000000, 10);
    EXPECT_EQ(textOf(a->winReport(true), "state"), "lose");
    EXPECT_EQ(score(*a), 984);
    EXPECT_EQ(score(*b), 1016);
    EXPECT_TRUE(log.contains("lives rose from 3 to 1000000000"));
}

TEST_F(DuelIntegrityTest, LivesAboveTheStartCountAsTheStart)
{
    auto a = player("a");
    auto b = player("b");
    startDuel(*a, *b);
    // Equal lives and score: a claim needs more than the opponent showed.
    play(*a, *b, 21000, 0, 1000000000, 20);
    EXPECT_EQ(textOf(a->winReport(true), "state"), "lose");
    EXPECT_EQ(score(*a), 984);
    EXPECT_TRUE(log.contains("lives rose from 20 to 1000000000"));
}

TEST_F(DuelIntegrityTest, AFarmingLoopBetweenTwoAccountsGainsLittle)
{
    auto a = player("a");
    auto b = player("b");
    startDuel(*a, *b);
    // Forty quick rounds handed to a: no rating moves.
    for (int round = 0; round < 40; ++round)
    {
        play(*a, *b, 1000, round);
        EXPECT_EQ(textOf(b->winReport(false), "state"), "lose");
        restart(*a, *b);
    }
    EXPECT_EQ(score(*a), 1000);
    // Ten played rounds handed to a within the day: the steps halve each time.
    for (int round = 40; round < 50; ++round)
    {
        play(*a, *b, 21000, round);
        EXPECT_EQ(textOf(b->winReport(false), "state"), "lose");
        restart(*a, *b);
    }
    EXPECT_LE(score(*a), 1000 + 16 + 8 + 4 + 2 + 1);
    EXPECT_EQ(record(*a).winCount, 10);
    EXPECT_EQ(score(*a) + score(*b), 2000);
}

TEST_F(DuelIntegrityTest, NewAccountsArePerAddressAndHour)
{
    for (const char* id : {"n1", "n2", "n3"})
        player(id, "", "10.1.1.1");
    DuelClient fourth([this](const std::string& path, const std::string& body, Credentials credentials)
                      {
                          credentials.address = "10.1.1.1";
                          return service->handle(path, body, credentials);
                      },
                      "n4", "N4");
    EXPECT_FALSE(fourth.login());
    EXPECT_TRUE(log.contains("too_many_accounts"));
    EXPECT_EQ(storage.playerCount(), 3);
    player("n1", "", "10.1.1.1");  // a known account still signs in
    player("n4", "", "10.2.2.2");  // another address may make one
    clock.advance(60 * 60 * 1000);
    EXPECT_TRUE(fourth.login());
}

TEST_F(DuelIntegrityTest, EveryRefusedWinReportCarriesAVerdictAndTheLeaderboardIsPublic)
{
    auto a = player("a");
    auto c = player("c");
    startDuel(*a, *c);
    std::string report = "id=" + std::to_string(a->id) + "&game_id=" + std::to_string(a->gameId) + "&state=win";
    struct Case
    {
        std::string body;
        std::string token;
        const char* error;
    };
    const Case cases[] = {
        {report, "", "no_token"},
        {report, std::string(64, 'e'), "bad_token"},
        {report + "&extra=1", a->token, "unknown_field"},
        {"id=" + std::to_string(a->id) + "&game_id=999&state=win", a->token, "wrong_game"},
        {"id=" + std::to_string(c->id) + "&game_id=1&state=win", a->token, "wrong_player"},
    };
    for (const Case& test : cases)
    {
        rapidjson::Document answer = parseAnswer(service->handle("/gamefinish.php", test.body, {test.token, "", ""}));
        EXPECT_EQ(textOf(answer, "error"), test.error) << test.body;
        EXPECT_EQ(textOf(answer, "state"), "lose") << test.body;
    }
    rapidjson::Document board = parseAnswer(service->handle("/statistic.php", "scores_count=5&scores_skip=0", {}));
    EXPECT_EQ(resultOf(board), "ok");
    EXPECT_EQ(board["scores"].Size(), 2u);
    EXPECT_EQ(board["player_count"].GetInt(), 2);
    rapidjson::Document own =
        parseAnswer(service->handle("/statistic.php", "scores_count=0&scores_skip=0&id=" + std::to_string(a->id), {}));
    EXPECT_EQ(textOf(own, "error"), "no_token");
}
