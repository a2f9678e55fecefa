// Bad requests over loopback: each is refused with HTTP 200 and an error the client understands, and
// leaves the players, their game and the server as they were.
#include <gtest/gtest.h>

#include "tests/server/BoardStates.h"
#include "tests/server/LoopbackServer.h"
#include "tests/server/ServerLogCapture.h"

using namespace duel;
using namespace duel::test;

namespace
{
class DuelLoopbackBadRequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        int n = 0;
        for (auto* client : {&ann, &bob, &cid, &dan})
        {
            std::string number = std::to_string(++n);
            *client = std::make_unique<DuelClient>(server.transport(), "g-" + number, "P" + number);
            ASSERT_TRUE((*client)->login());
        }
        startDuel(*ann, *bob);
        startDuel(*cid, *dan);
        ann->sync(boardState(0, 0, 20));
        EXPECT_EQ(textOf(bob->sync(""), "game_data"), boardState(0, 0, 20));
    }

    // What a refusal must not have touched: both games play on and nobody's record moved.
    void expectNoHarm()
    {
        std::string next = boardState(++_sequence, 0, 20);
        EXPECT_EQ(resultOf(ann->sync(next)), "ok");
        EXPECT_EQ(textOf(bob->sync(""), "game_data"), next);
        EXPECT_EQ(textOf(dan->sync(boardState(_sequence, 0, 20)), "outcome"), "");
        for (auto* client : {&ann, &bob, &cid, &dan})
        {
            PlayerRecord record = *server.storage().player((*client)->id);
            EXPECT_EQ(record.gameCount, 0);
            EXPECT_EQ(record.score, Storage::kStartScore);
        }
    }

    ServerLogCapture log;
    LoopbackServer server;
    std::unique_ptr<DuelClient> ann, bob, cid, dan;
    int _sequence = 0;
};

std::string errorOf(const std::pair<int, std::string>& reply)
{
    EXPECT_EQ(reply.first, 200);
    return textOf(parseAnswer(reply.second), "error");
}
}  // namespace

TEST_F(DuelLoopbackBadRequestTest, RequestsThatAreNotThisSessionsAreRefused)
{
    const std::string annId = std::to_string(ann->id);
    const std::string game = std::to_string(ann->gameId);
    const std::string otherGame = std::to_string(cid->gameId);
    const std::string bobId = std::to_string(bob->id);
    struct Case
    {
        std::string path;
        std::string body;
        std::string token;
        const char* error;
    };
    const Case cases[] = {
        {"/synchronize.php", "id=" + annId + "&game_id=" + game + "&game_data=", "", "no_token"},
        {"/statistic.php", "scores_count=0&scores_skip=0&id=" + annId, std::string(64, 'f'), "bad_token"},
        {"/statistic.php", "scores_count=0&scores_skip=0&id=" + annId, "not-a-token", "bad_token"},
        {"/statistic.php", "scores_count=0&scores_skip=0&id=" + annId, ann->token + "0", "bad_token"},
        {"/statistic.php", "scores_count=0&scores_skip=0&id=" + annId, "", "no_token"},
        // Ann's token with Bob's id: she cannot speak for him, nor lose his game for him.
        {"/gamefinish.php", "id=" + bobId + "&game_id=" + game + "&state=lose", ann->token, "wrong_player"},
        {"/findopponent.php", "id=" + bobId + "&bet=50&state=break", ann->token, "wrong_player"},
        {"/gamefinish.php", "id=" + bobId + "&game_id=" + game + "&action=break", ann->token, "wrong_player"},
        // Ann's own id with the other pair's game.
        {"/synchronize.php", "id=" + annId + "&game_id=" + otherGame + "&game_data=", ann->token,
         "wrong_game"},
        {"/loadingreport.php", "id=" + annId + "&game_id=" + otherGame + "&loading_percent=101", ann->token,
         "wrong_game"},
        {"/gamefinish.php", "id=" + annId + "&game_id=" + otherGame + "&state=lose", ann->token,
         "wrong_game"},
        {"/gamefinish.php", "id=" + annId + "&game_id=999999&action=break", ann->token, "wrong_game"},
    };
    for (const Case& c : cases)
    {
        std::multimap<std::string, std::string> headers;
        if (!c.token.empty())
            headers.emplace("X-Duel-Token", c.token);
        EXPECT_EQ(errorOf(server.post(c.path, c.body, headers)), c.error) << c.path << " " << c.body;
    }
    // Two tokens at once are no token.
    EXPECT_EQ(errorOf(server.post("/statistic.php", "scores_count=1&scores_skip=0&id=" + annId,
                                  {{"X-Duel-Token", ann->token}, {"X-Duel-Token", bob->token}})),
              "no_token");
    expectNoHarm();
}

TEST_F(DuelLoopbackBadRequestTest, MalformedFieldsAreRefused)
{
    const std::string annId = std::to_string(ann->id);
    const std::string game = std::to_string(ann->gameId);
    struct Case
    {
        std::string path;
        std::string body;
        const char* error;
    };
    const Case cases[] = {
        {"/findopponent.php", "id=" + annId + "&bet=5x&state=wait", "bad_number"},
        {"/findopponent.php", "id=" + annId + ".0&bet=50&state=wait", "bad_number"},
        {"/findopponent.php", "id=" + annId + "&bet=-50&state=wait", "bad_number"},
        {"/findopponent.php", "id=" + annId + "&bet=50&state=WAIT", "bad_value"},
        {"/findopponent.php", "id=" + annId + "&bet=50", "missing_field"},
        {"/findopponent.php", "id=" + annId + "&bet=50&state=wait&admin=1", "unknown_field"},
        {"/findopponent.php", "id=" + annId + "&id=" + annId + "&bet=50&state=wait", "bad_form"},
        {"/loadingreport.php", "id=" + annId + "&game_id=" + game + "&loading_percent=1000", "bad_number"},
        {"/loadingreport.php", "id=" + annId + "&game_id=-" + game + "&loading_percent=101", "bad_number"},
        {"/statistic.php", "scores_count=1000000&scores_skip=0", "bad_number"},
        {"/statistic.php", "scores_count=20&scores_skip=%ZZ", "bad_form"},
        {"/synchronize.php", "id=" + annId + "&game_id=" + game + "&game_data=" + formValue("{\"id\":1}"),
         "bad_game_data"},
        {"/synchronize.php",
         "id=" + annId + "&game_id=" + game + "&game_data=" +
             formValue(boardState(50, 0, 20).replace(boardState(50, 0, 20).find("creep_orc"), 9, "../../x")),
         "bad_game_data"},
        {"/gamefinish.php", "id=" + annId + "&game_id=" + game + "&state=win&bot=maybe", "bad_value"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf(ann->post(c.path, c.body), "error"), c.error) << c.body;
    EXPECT_TRUE(log.contains("bad_game_data game_data (creeps[0].name is not a known name)"));
    expectNoHarm();
}

TEST_F(DuelLoopbackBadRequestTest, OversizedBodiesAreRefusedAndTheServerServesOn)
{
    std::string huge =
        "scores_count=20&scores_skip=0&pad=" + std::string(LoopbackServer::quickLimits().maxBodyBytes, 'a');
    EXPECT_EQ(errorOf(server.post("/statistic.php", huge, {{"X-Duel-Token", ann->token}})), "body_too_large");
    EXPECT_EQ(textOf(ann->post("/synchronize.php",
                               "id=" + std::to_string(ann->id) + "&game_id=" + std::to_string(ann->gameId) +
                                   "&game_data=" + std::string(BoardStateCheck::kMaxTextBytes + 10, '+')),
                     "error"),
              "bad_game_data");
    expectNoHarm();
}

TEST_F(DuelLoopbackBadRequestTest, FileNamesNeverBecomePaths)
{
    for (const char* name :
         {"../../CMakeLists.txt", "..%2F..%2FCMakeLists.txt", "/etc/passwd", "rookie/../rookie", "ROOKIE",
          "rookie.json.bak", "rookie%00", ".", "..", "bots/rookie"})
        EXPECT_EQ(textOf(parseAnswer(ann->file(name)), "error"), "unknown_file") << name;
    EXPECT_EQ(textOf(ann->post("/file.php", "dir=..&name=rookie"), "error"), "bad_value");
    EXPECT_EQ(textOf(ann->post("/file.php", "dir=%2Fetc&name=passwd"), "error"), "bad_value");
    EXPECT_EQ(resultOf(parseAnswer(ann->file("rookie.json"))), "");  // a script, not a refusal
    expectNoHarm();
}

TEST_F(DuelLoopbackBadRequestTest, NicknamesLoseTheirMarkupAndMacroMarkers)
{
    DuelClient eve(server.transport(), "g-eve", "<font color=red>Eve</font>##player_name## <b>&amp;");
    ASSERT_TRUE(eve.login());
    rapidjson::Document shown = ann->statistic(0, 0, eve.id);
    EXPECT_EQ(textOf(shown, "nickname"), "Eveplayer_name amp");
    DuelClient blank(server.transport(), "g-blank", "<i></i>###");
    ASSERT_TRUE(blank.login());
    EXPECT_EQ(textOf(ann->statistic(0, 0, blank.id), "nickname"), "player" + std::to_string(blank.id));
    expectNoHarm();
}

TEST_F(DuelLoopbackBadRequestTest, AnAccountCannotBeTakenOverFromAnotherDevice)
{
    DuelClient thief(server.transport(), "g-1", "Thief", "some-other-device-key");
    EXPECT_FALSE(thief.login());
    EXPECT_TRUE(thief.token.empty());
    DuelClient keyless(server.transport(), "g-1", "Thief", "short");
    EXPECT_FALSE(keyless.login());
    EXPECT_EQ(errorOf(server.post("/login.php", "client_id=g-1&nickname=Thief")), "no_device_key");
    EXPECT_TRUE(log.contains("device_mismatch"));
    EXPECT_TRUE(log.contains("bad_device_key"));
    // Ann's session goes on under her name.
    EXPECT_EQ(textOf(ann->statistic(0, 0, ann->id), "nickname"), "P1");
    expectNoHarm();
}

TEST_F(DuelLoopbackBadRequestTest, UnknownPathsAreNotServed)
{
    EXPECT_EQ(server.post("/admin.php", "x=1").first, 404);
    EXPECT_EQ(server.post("/login.php/../statistic.php", "x=1").first, 404);
    expectNoHarm();
}
