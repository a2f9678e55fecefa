/*
 * Plays the client's part of the protocol for the server tests. A call builds a form body, hands
 * it to the transport with the credentials and parses the answer. State builds up in order: login
 * stores the id and token, search stores the game id, and the later game requests send these
 * stored values, so they need both calls first. Tests may overwrite the public fields to send an
 * old token or another game id.
 */
#include "tests/server/DuelClient.h"

#include <gtest/gtest.h>

#include <cctype>

namespace duel::test
{
std::string formValue(const std::string& value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken as unsigned because isalnum needs a non-negative value and the shift must
    // give an index from 0 to 15. For example & is 0x26, so the digits at 2 and 6 give %26.
    for (unsigned char c : value)
    {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*')
            out += static_cast<char>(c);
        else if (c == ' ')
            out += '+';
        else
            out += {'%', kDigits[c >> 4], kDigits[c & 0xF]};
    }
    return out;
}

rapidjson::Document parseAnswer(const std::string& text)
{
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    // An empty object in place of a failed or non-object answer lets callers look up members
    // without tripping the library's type checks; the result then reads as an empty text.
    if (document.HasParseError() || !document.IsObject())
        document.SetObject();
    return document;
}

std::string textOf(const rapidjson::Value& object, const char* key)
{
    auto it = object.FindMember(key);
    // A missing member and one of another type both give an empty text, so a number is not
    // converted.
    return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

std::string resultOf(const rapidjson::Document& answer)
{
    return textOf(answer, "result");
}

// A key left empty is derived from the client id, so the same id gives the same device again:
// g-ann becomes device-of-g-ann-0123456789. deviceKey is declared before _clientId and thus
// initialised first, while the clientId parameter has not yet been moved from.
DuelClient::DuelClient(Transport transport, std::string clientId, std::string nickname, std::string key)
    : deviceKey(key.empty() ? "device-of-" + clientId + "-0123456789" : key),
      _transport(std::move(transport)),
      _clientId(std::move(clientId)),
      _nickname(std::move(nickname))
{
}

bool DuelClient::login()
{
    // Signing in shows the device key and no token; the later requests do the reverse.
    Credentials credentials{"", deviceKey, ""};
    rapidjson::Document answer = parseAnswer(
        _transport("/login.php", "client_id=" + formValue(_clientId) + "&nickname=" + formValue(_nickname),
                   credentials));
    // A refused login overwrites the old values too, leaving id 0 and, without a token in the
    // answer, an empty token.
    id = answer.HasMember("id") && answer["id"].IsInt64() ? answer["id"].GetInt64() : 0;
    token = textOf(answer, "token");
    return resultOf(answer) == "ok";
}

rapidjson::Document DuelClient::post(const std::string& path, const std::string& body)
{
    return parseAnswer(_transport(path, body, Credentials{token, "", ""}));
}

rapidjson::Document DuelClient::search(const char* state, int bet)
{
    rapidjson::Document answer = post(
        "/findopponent.php", "id=" + std::to_string(id) + "&bet=" + std::to_string(bet) + "&state=" + state);
    // Each search replaces the stored game id, with 0 when the answer has none, so a test that
    // still needs the old game must keep its id.
    gameId = answer.HasMember("game_id") && answer["game_id"].IsInt64() ? answer["game_id"].GetInt64() : 0;
    return answer;
}

rapidjson::Document DuelClient::sync(const std::string& gameData)
{
    // The board state is JSON full of quotes and braces and must be encoded to travel as one form
    // value.
    return post("/synchronize.php", "id=" + std::to_string(id) + "&game_id=" + std::to_string(gameId) +
                                        "&game_data=" + formValue(gameData));
}

rapidjson::Document DuelClient::loading(int percent)
{
    return post("/loadingreport.php", "id=" + std::to_string(id) + "&game_id=" + std::to_string(gameId) +
                                          "&loading_percent=" + std::to_string(percent));
}

rapidjson::Document DuelClient::winReport(bool win, bool bot)
{
    return post("/gamefinish.php", "id=" + std::to_string(id) + "&game_id=" + std::to_string(gameId) +
                                       "&state=" + (win ? "win" : "lose") + (bot ? "&bot=yes" : ""));
}

rapidjson::Document DuelClient::action(const char* word)
{
    // Shares its path with winReport; the action field in place of state tells the two apart.
    return post("/gamefinish.php",
                "id=" + std::to_string(id) + "&game_id=" + std::to_string(gameId) + "&action=" + word);
}

rapidjson::Document DuelClient::statistic(int count, int skip, int64_t playerId)
{
    std::string body = "scores_count=" + std::to_string(count) + "&scores_skip=" + std::to_string(skip);
    // -1 leaves the id out, which asks for the leaderboard alone and works without a session.
    if (playerId != -1)
        body += "&id=" + std::to_string(playerId);
    return post("/statistic.php", body);
}

std::string DuelClient::file(const std::string& name)
{
    // The answer is returned as raw text, unlike the other requests. An empty name sends no name
    // field at all.
    return _transport("/file.php", "dir=bots" + (name.empty() ? std::string() : "&name=" + formValue(name)),
                      Credentials{token, "", ""});
}

void startDuel(DuelClient& a, DuelClient& b)
{
    a.search("wait");
    b.search("wait");
    // Each answer shows the other side's last state: a is ready while b still waits, b then sees a
    // ready, and a must ask once more to learn that b is ready too.
    EXPECT_EQ(textOf(a.search("ready"), "opponent_state"), "wait");
    EXPECT_EQ(textOf(b.search("ready"), "opponent_state"), "ready");
    EXPECT_EQ(textOf(a.search("ready"), "opponent_state"), "ready");
    EXPECT_EQ(a.gameId, b.gameId);
    // a reports first and sees 0 because b has not reported yet; b then sees a's 101. With both at
    // 101 the game is playing.
    rapidjson::Document first = a.loading(101);
    rapidjson::Document second = b.loading(101);
    EXPECT_EQ(first["opponent_loading_percent"].GetInt(), 0);
    EXPECT_EQ(second["opponent_loading_percent"].GetInt(), 101);
}
}  // namespace duel::test
