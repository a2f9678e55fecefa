#pragma once
// The duel server without its transport: answers one request at a time from any thread. It checks the
// session token and that the named player and game belong to it, then hands the request to the matchmaker,
// the game rooms, the statistics or the bot files. Every answer is a JSON text; a refusal is
// {"result":"error","error":code}.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "server/Answer.h"
#include "server/BoardStateCheck.h"
#include "server/BotFiles.h"
#include "server/Clock.h"
#include "server/GameRegistry.h"
#include "server/Limits.h"
#include "server/Matchmaker.h"
#include "server/RequestParser.h"
#include "server/Sessions.h"
#include "server/Storage.h"

namespace duel
{
// What a request carries besides its form: the headers "X-Duel-Token" and (for login) "X-Duel-Device".
struct Credentials
{
    std::string token;
    std::string deviceKey;
};

class DuelService
{
public:
    DuelService(Storage& storage, BotFiles& bots, const NameList& names, const Clock& clock, Limits limits);

    std::string handle(std::string_view path, std::string_view body, const Credentials& credentials);
    // Expires silent searches, games and sessions; the server calls it about once a second.
    void sweep();
    const Limits& limits() const { return _limits; }

private:
    using Lock = std::unique_lock<std::mutex>;

    std::string login(const LoginRequest& request, const Credentials& credentials);
    std::string search(int64_t player, const SearchRequest& request);
    std::string synchronize(int64_t player, const SyncRequest& request);
    std::string statistic(int64_t player, const StatisticRequest& request);
    std::string loading(int64_t player, const LoadingRequest& request);
    std::string winReport(int64_t player, const WinReportRequest& request);
    std::string finishAction(int64_t player, const ActionRequest& request);
    std::string file(int64_t player, const FileRequest& request);

    // Logs the refusal and answers it; a win report's refusal also carries the verdict "state".
    std::string refuse(std::string_view path, int64_t player, const BadRequest& problem,
                       std::string_view verdict = {});
    struct Seat
    {
        std::shared_ptr<GameRoom> room;  // null when the game is not the player's
        int side = -1;
    };

    Seat seatOf(int64_t player, int64_t gameId);
    std::string wrongGame(std::string_view path, int64_t player, std::string_view verdict = {});
    // Waits (the lock released) until news or the hold time is up; false when answers do not wait.
    bool holdForNews(Lock& lock, GameRoom& room, const std::function<bool()>& news);
    std::string offer(int64_t gameId, int64_t opponent, bool opponentReady);
    // Records the room's decided round, if any, and wakes answers waiting on the room.
    void settle(GameRoom& room);
    void record(const DuelResult& result);

    Storage& _storage;
    BotFiles& _bots;
    BoardStateCheck _boards;
    RequestParser _parser;
    const Clock& _clock;
    Limits _limits;

    std::mutex _mutex;  // guards everything below
    Sessions _sessions;
    Matchmaker _matchmaker;
    GameRegistry _games;
};
}  // namespace duel
