// The duel over loopback HTTP, as two copies of the game would play it through the server.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>

#include "tests/server/BoardStates.h"
#include "tests/server/LoopbackServer.h"
#include "tests/server/ServerLogCapture.h"

using namespace duel;
using namespace duel::test;

namespace
{
int64_t numberOf(const rapidjson::Value& answer, const char* key)
{
    return answer.HasMember(key) && answer[key].IsInt64() ? answer[key].GetInt64() : -1;
}

class DuelLoopbackTest : public ::testing::Test
{
protected:
    explicit DuelLoopbackTest(Limits limits = LoopbackServer::quickLimits()) : server(limits) {}

    std::unique_ptr<DuelClient> player(const std::string& clientId, const std::string& nickname)
    {
        auto client = std::make_unique<DuelClient>(server.transport(), clientId, nickname);
        EXPECT_TRUE(client->login());
        return client;
    }

    ServerLogCapture log;
    LoopbackServer server;
};
}  // namespace

TEST_F(DuelLoopbackTest, TwoPlayersPairAndReadyWhileAThirdWaitsAlone)
{
    auto ann = player("g-ann", "Ann");
    auto bob = player("g-bob", "Bob");
    auto cid = player("g-cid", "Cid");
    EXPECT_GT(ann->id, 0);
    EXPECT_EQ(ann->token.size(), 64u);

    rapidjson::Document first = ann->search("wait");
    EXPECT_EQ(resultOf(first), "searching");
    EXPECT_EQ(numberOf(first, "game_id"), 0);
    EXPECT_FALSE(first.HasMember("opponent_state"));

    rapidjson::Document offered = bob->search("wait");
    EXPECT_EQ(resultOf(offered), "ok");
    EXPECT_EQ(textOf(offered, "opponent_state"), "wait");
    ASSERT_TRUE(offered.HasMember("opponent") && offered["opponent"].IsObject());
    EXPECT_EQ(textOf(offered["opponent"], "id"), std::to_string(ann->id));
    EXPECT_EQ(textOf(offered["opponent"], "nickname"), "Ann");
    EXPECT_EQ(textOf(offered["opponent"], "score"), "1000");
    EXPECT_GT(bob->gameId, 0);

    EXPECT_EQ(resultOf(cid->search("wait")), "searching");

    EXPECT_EQ(textOf(ann->search("wait")["opponent"], "nickname"), "Bob");
    EXPECT_EQ(ann->gameId, bob->gameId);
    EXPECT_EQ(textOf(ann->search("ready"), "opponent_state"), "wait");
    EXPECT_EQ(textOf(bob->search("ready"), "opponent_state"), "ready");
    EXPECT_EQ(textOf(ann->search("ready"), "opponent_state"), "ready");
    EXPECT_EQ(ann->gameId, bob->gameId);

    EXPECT_EQ(resultOf(cid->search("wait")), "searching");
}

TEST_F(DuelLoopbackTest, BreakDissolvesThePairingAndTheOtherSearchesOn)
{
    auto ann = player("g-ann", "Ann");
    auto bob = player("g-bob", "Bob");
    ann->search("wait");
    bob->search("wait");
    bob->search("ready");
    EXPECT_EQ(resultOf(ann->search("break")), "stopped");
    rapidjson::Document alone = bob->search("ready");
    EXPECT_EQ(resultOf(alone), "searching");
    EXPECT_EQ(bob->gameId, 0);
    auto cid = player("g-cid", "Cid");
    EXPECT_EQ(textOf(cid->search("wait")["opponent"], "nickname"), "Bob");
}

TEST_F(DuelLoopbackTest, LoadingReportsReach101OnBothSides)
{
    auto ann = player("g-ann", "Ann");
    auto bob = player("g-bob", "Bob");
    ann->search("wait");
    bob->search("wait");
    ann->search("ready");
    bob->search("ready");
    EXPECT_EQ(numberOf(ann->loading(30), "opponent_loading_percent"), 0);
    EXPECT_EQ(numberOf(bob->loading(100), "opponent_loading_percent"), 30);
    EXPECT_EQ(numberOf(bob->loading(101), "opponent_loading_percent"), 30);
    EXPECT_EQ(numberOf(ann->loading(101), "opponent_loading_percent"), 101);
    EXPECT_EQ(numberOf(bob->loading(101), "opponent_loading_percent"), 101);
}

TEST_F(DuelLoopbackTest, BoardStatesAreRelayedOnceEach)
{
    auto ann = player("g-ann", "Ann");
    auto bob = player("g-bob", "Bob");
    startDuel(*ann, *bob);
    rapidjson::Document empty = ann->sync("");
    EXPECT_EQ(resultOf(empty), "ok");
    EXPECT_EQ(textOf(empty, "game_data"), "");
    EXPECT_EQ(textOf(empty, "outcome"), "");

    std::string annState = boardState(0, 0, 20, 0, 40);
    ann->sync(annState);
    EXPECT_EQ(textOf(bob->sync(""), "game_data"), annState);
    EXPECT_EQ(textOf(bob->sync(""), "game_data"), "");
    ann->sync(annState);  // the second exchange of the same text
    EXPECT_EQ(textOf(bob->sync(""), "game_data"), "");

    std::string bobState = boardState(0, 0, 20, 0, 10);
    EXPECT_EQ(textOf(bob->sync(bobState), "game_data"), "");
    EXPECT_EQ(textOf(ann->sync(boardState(1, 0, 19)), "game_data"), bobState);
    std::string newest = boardState(2, 0, 18);
    EXPECT_EQ(textOf(ann->sync(newest), "game_data"), "");
    // Of Ann's two states since Bob's last answer, only the newer reaches him.
    EXPECT_EQ(textOf(bob->sync(bobState), "game_data"), newest);
}

TEST_F(DuelLoopbackTest, AResultIsDecidedFromTheBoardsAndAppliedOnce)
{
    auto ann = player("g-ann", "Ann");
    auto bob = player("g-bob", "Bob");
    startDuel(*ann, *bob);
    ann->sync(boardState(3, 0, 12));
    // Bob's lives ran out: the answer to that state is his verdict.
    EXPECT_EQ(textOf(bob->sync(boardState(4, 0, 0, 2)), "outcome"), "lose");
    rapidjson::Document annVerdict = ann->sync(boardState(4, 0, 12));
    EXPECT_EQ(textOf(annVerdict, "outcome"), "win");
    EXPECT_NE(textOf(annVerdict, "game_data").find("\"sessionid\":0"), std::string::npos);
    EXPECT_EQ(textOf(ann->sync(boardState(5, 0, 12)), "outcome"), "");
    EXPECT_EQ(textOf(bob->sync(""), "outcome"), "");

    // Bob's client claims a win anyway: the server keeps to what it saw.
    EXPECT_EQ(textOf(bob->winReport(true), "state"), "lose");
    EXPECT_EQ(textOf(ann->winReport(true), "state"), "win");
    EXPECT_EQ(textOf(ann->winReport(true), "state"), "win");

    PlayerRecord a = *server.storage().player(ann->id);
    PlayerRecord b = *server.storage().player(bob->id);
    EXPECT_EQ(a.score, 1016);
    EXPECT_EQ(b.score, 984);
    EXPECT_EQ(a.gameCount, 1);
    EXPECT_EQ(a.winCount, 1);
    EXPECT_EQ(b.gameCount, 1);
    EXPECT_EQ(b.winCount, 0);
    EXPECT_EQ(log.count("beat player"), 1u);
}

TEST_F(DuelLoopbackTest, TheRestartHandshakeStartsTheNextRound)
{
    auto ann = player("g-ann", "Ann");
    auto bob = player("g-bob", "Bob");
    startDuel(*ann, *bob);
    ann->sync(boardState(0, 0, 20));
    bob->sync(boardState(0, 0, 20));
    EXPECT_EQ(textOf(bob->winReport(false), "state"), "lose");
    EXPECT_EQ(textOf(ann->action("wait"), "opponent_action"), "wait");
    EXPECT_EQ(textOf(bob->action("restart"), "opponent_action"), "wait");
    EXPECT_EQ(textOf(ann->action("wait"), "opponent_action"), "restart");
    EXPECT_EQ(textOf(ann->action("restart"), "opponent_action"), "restart");
    EXPECT_EQ(textOf(bob->action("restart"), "opponent_action"), "restart");

    EXPECT_EQ(numberOf(bob->loading(101), "opponent_loading_percent"), 0);
    EXPECT_EQ(numberOf(ann->loading(101), "opponent_loading_percent"), 101);
    std::string second = boardState(0, 1, 20);
    ann->sync(second);
    EXPECT_EQ(textOf(bob->sync(boardState(0, 1, 20)), "game_data"), second);
    EXPECT_EQ(textOf(ann->winReport(false), "state"), "lose");
    EXPECT_EQ(server.storage().player(ann->id)->winCount, 1);
    EXPECT_EQ(server.storage().player(bob->id)->winCount, 1);
    EXPECT_EQ(server.storage().player(bob->id)->gameCount, 2);

    EXPECT_EQ(textOf(bob->action("break"), "opponent_action"), "wait");
    EXPECT_EQ(textOf(ann->action("restart"), "opponent_action"), "break");
}

TEST_F(DuelLoopbackTest, StatisticsListRanksAndCounts)
{
    auto ann = player("g-ann", "Ann");
    auto bob = player("g-bob", "Bob");
    auto cid = player("g-cid", "Cid");
    startDuel(*ann, *bob);
    ann->sync(boardState(0, 0, 20));
    bob->sync(boardState(0, 0, 20));
    ann->winReport(false);  // Bob 1016, Ann 984, Cid 1000

    rapidjson::Document top = cid->statistic(20, 0);
    EXPECT_EQ(resultOf(top), "ok");
    EXPECT_EQ(numberOf(top, "online_count"), 3);
    EXPECT_EQ(numberOf(top, "player_count"), 3);
    ASSERT_TRUE(top["scores"].IsArray());
    ASSERT_EQ(top["scores"].Size(), 3u);
    const char* order[] = {"Bob", "Cid", "Ann"};
    for (rapidjson::SizeType i = 0; i < 3; ++i)
    {
        const rapidjson::Value& item = top["scores"][i];
        EXPECT_EQ(textOf(item, "nickname"), order[i]);
        EXPECT_EQ(textOf(item, "rank"), std::to_string(i + 1));
        for (const char* key : {"id", "score", "nickname", "game_count", "win_count", "rank"})
            EXPECT_TRUE(item[key].IsString()) << key;
    }
    EXPECT_EQ(textOf(top["scores"][0], "score"), "1016");
    EXPECT_EQ(textOf(top["scores"][0], "win_count"), "1");
    EXPECT_EQ(textOf(top["scores"][2], "game_count"), "1");

    EXPECT_EQ(cid->statistic(1, 1)["scores"].Size(), 1u);
    EXPECT_EQ(textOf(cid->statistic(1, 1)["scores"][0], "rank"), "2");

    rapidjson::Document one = cid->statistic(0, 0, ann->id);
    EXPECT_EQ(resultOf(one), "ok");
    EXPECT_FALSE(one.HasMember("scores"));
    EXPECT_EQ(textOf(one, "id"), std::to_string(ann->id));
    EXPECT_EQ(textOf(one, "nickname"), "Ann");
    EXPECT_EQ(textOf(one, "score"), "984");
    EXPECT_EQ(textOf(one, "rank"), "3");
    EXPECT_EQ(numberOf(one, "player_count"), 3);
    EXPECT_EQ(textOf(cid->statistic(20, 0, 9999), "error"), "unknown_player");
}

TEST_F(DuelLoopbackTest, BotScriptsAreServedFromTheFixedSet)
{
    auto ann = player("g-ann", "Ann");
    std::ifstream file(TD_SOURCE_ROOT "/server/bots/rookie.json", std::ios::binary);
    std::string rookie((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(ann->file("rookie"), rookie);
    std::string any = ann->file("");
    std::string problem;
    EXPECT_TRUE(BotFiles::isScript(any, problem)) << problem;
    EXPECT_NE(ann->file(""), any);  // the scripts take turns
    EXPECT_EQ(textOf(parseAnswer(ann->file("../../CMakeLists")), "error"), "unknown_file");
}

namespace
{
class DuelLoopbackHoldTest : public DuelLoopbackTest
{
protected:
    static Limits holding()
    {
        Limits limits = LoopbackServer::quickLimits();
        limits.holdMs = 5000;
        return limits;
    }
    DuelLoopbackHoldTest() : DuelLoopbackTest(holding()) {}
};
}  // namespace

TEST_F(DuelLoopbackHoldTest, AnAnswerWithNothingNewWaitsForTheOpponentsNextState)
{
    auto ann = player("g-ann", "Ann");
    auto bob = player("g-bob", "Bob");
    startDuel(*ann, *bob);
    std::string received;
    std::thread bobWaits([&] { received = textOf(bob->sync(""), "game_data"); });
    std::string annState = boardState(0, 0, 20);
    std::string annOutcome;
    std::thread annWaits([&] { annOutcome = textOf(ann->sync(annState), "outcome"); });
    bobWaits.join();
    EXPECT_EQ(received, annState);
    // Bob's lives run out: his answer and Ann's waiting one both carry the verdict at once.
    EXPECT_EQ(textOf(bob->sync(boardState(1, 0, 0, 2)), "outcome"), "lose");
    annWaits.join();
    EXPECT_EQ(annOutcome, "win");
}
