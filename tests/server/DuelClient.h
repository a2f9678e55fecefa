#pragma once
// A test stand-in for the game's connector: sends the protocol's requests with their form fields in the
// client's order and reads the JSON answers. The transport is the service itself or HTTP over loopback.
#include <rapidjson/document.h>

#include <functional>
#include <string>

#include "server/DuelService.h"

namespace duel::test
{
using Transport =
    std::function<std::string(const std::string& path, const std::string& body, const Credentials&)>;

// Form-encodes a value as an HTML form does.
std::string formValue(const std::string& value);
// The answer parsed; an unparsable text gives an empty object.
rapidjson::Document parseAnswer(const std::string& text);
std::string resultOf(const rapidjson::Document& answer);
std::string textOf(const rapidjson::Value& object, const char* key);

class DuelClient;

// Pairs, readies and loads two signed-in clients as the lobby and the waiting layer do: their game is then
// playing.
void startDuel(DuelClient& a, DuelClient& b);

class DuelClient
{
public:
    DuelClient(Transport transport, std::string clientId, std::string nickname, std::string deviceKey = "");

    // Signs in and keeps the id and the token; true when the answer is ok.
    bool login();
    rapidjson::Document search(const char* state, int bet = 50);
    rapidjson::Document sync(const std::string& gameData);
    rapidjson::Document loading(int percent);
    rapidjson::Document winReport(bool win, bool bot = false);
    rapidjson::Document action(const char* word);
    rapidjson::Document statistic(int count, int skip, int64_t id = -1);
    std::string file(const std::string& name);
    // Any request with this client's token.
    rapidjson::Document post(const std::string& path, const std::string& body);

    int64_t id = -1;
    int64_t gameId = 0;
    std::string token;
    std::string deviceKey;

private:
    Transport _transport;
    std::string _clientId;
    std::string _nickname;
};
}  // namespace duel::test
