/*
 * Takes one player through login, pairing and loading as a chain of callbacks, each step using
 * what the answer before it stored: the login gives the id and token, the search gives the game
 * and opponent. The search and loading steps repeat themselves on a timer until both sides are
 * ready. The callbacks hold a bare this, so a player must outlive its pending requests and timers.
 */
#include "bench/server/BenchPlayer.h"

#include <cstdlib>

namespace bench
{
namespace
{
// A missing member or one of another type reads as empty, so callers need no checks of their own.
std::string textOf(const rapidjson::Value& object, const char* key)
{
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

int64_t numberOf(const rapidjson::Value& object, const char* key)
{
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsInt64() ? it->value.GetInt64() : 0;
}
}  // namespace

BenchPlayer::BenchPlayer(std::shared_ptr<LoadConnection> connection, int index)
    : _connection(std::move(connection)), _index(index)
{
}

void BenchPlayer::call(const std::string& path, const std::string& body, Answered answered)
{
    // The device key goes along only while no token is held, as at login; after that the token is
    // sent instead.
    std::string device = _token.empty() ? "bench-device-key-" + std::to_string(_index) : "";
    _connection->post(path, body, _token, device,
                      [answered = std::move(answered)](bool ok, const std::string& text, int64_t micros)
                      {
                          rapidjson::Document answer;
                          answer.Parse(text.c_str(), text.size());
                          // FindMember needs an object, so an unreadable answer becomes an empty
                          // one whose members all read as missing.
                          if (answer.HasParseError() || !answer.IsObject())
                              answer.SetObject();
                          answered(ok && textOf(answer, "result") != "error", answer, micros);
                      });
}

std::string BenchPlayer::ids() const
{
    return "id=" + std::to_string(_id) + "&game_id=" + std::to_string(_game);
}

void BenchPlayer::start(Done done)
{
    std::string name = std::to_string(_index);
    call("/login.php", "client_id=bench" + name + "&nickname=Bench" + name,
         [this, done](bool ok, const rapidjson::Document& answer, int64_t)
         {
             if (!ok)
                 return done(false);
             _id = numberOf(answer, "id");
             _token = textOf(answer, "token");
             search("wait", done);
         });
}

// Loading starts only when this side asked as "ready" and the opponent is ready too. If the
// opponent is ready while this side still says "wait", it asks again at once as "ready"; if not,
// after 20 ms. The state pointer is held until the answer comes, so pass string literals.
void BenchPlayer::search(const char* state, Done done)
{
    call("/findopponent.php", "id=" + std::to_string(_id) + "&bet=50&state=" + state,
         [this, state, done](bool ok, const rapidjson::Document& answer, int64_t)
         {
             std::string result = textOf(answer, "result");
             if (!ok && result != "searching")
                 return done(false);
             if (result == "searching")
                 return _connection->later(50, [this, done] { search("wait", done); });
             _game = numberOf(answer, "game_id");
             auto opponent = answer.FindMember("opponent");
             if (opponent == answer.MemberEnd() || !opponent->value.IsObject())
                 return done(false);
             // The opponent's id is read as text, for which numberOf would give 0.
             _opponent = std::atoll(textOf(opponent->value, "id").c_str());
             bool opponentReady = textOf(answer, "opponent_state") == "ready";
             if (opponentReady && std::string(state) == "ready")
                 return load(done);
             _connection->later(opponentReady ? 0 : 20, [this, done] { search("ready", done); });
         });
}

void BenchPlayer::load(Done done)
{
    call("/loadingreport.php", ids() + "&loading_percent=101",
         [this, done](bool ok, const rapidjson::Document& answer, int64_t)
         {
             if (!ok)
                 return done(false);
             if (numberOf(answer, "opponent_loading_percent") == 101)
             {
                 // Set after the ids are stored, so another thread that sees the flag also sees
                 // the ids.
                 _inDuel = true;
                 return done(true);
             }
             _connection->later(20, [this, done] { load(done); });
         });
}

void BenchPlayer::sync(const std::string& gameData, Answered answered)
{
    call("/synchronize.php", ids() + "&game_data=" + gameData, std::move(answered));
}
}  // namespace bench

namespace bench
{
// Compares just the start of the raw text instead of parsing it, so the result has to be the first
// member and written without spaces to count as ok.
void BenchPlayer::syncQuickly(const std::string& gameData, std::function<void(bool ok, int64_t micros)> done)
{
    _connection->post("/synchronize.php", ids() + "&game_data=" + gameData, _token, "",
                      [done = std::move(done)](bool ok, const std::string& text, int64_t micros)
                      { done(ok && std::string_view(text).starts_with("{\"result\":\"ok\""), micros); });
}
}  // namespace bench
