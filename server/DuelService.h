#pragma once
// The duel server without its transport. It checks the session token and that the named player and game
// belong to it, then hands the request to the matchmaker, the game rooms, the statistics or the bot
// files. Every answer is a JSON text; a refusal is {"result":"error","error":code}. Answers may come
// later and from another thread: board-state and finish answers wait for news, verdicts wait until their
// result is stored, and storage work runs on its own threads, so a slow database never delays the games
// that are not finishing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/AccountLimiter.h"
#include "server/Answer.h"
#include "server/BoardStateCheck.h"
#include "server/BotFiles.h"
#include "server/Clock.h"
#include "server/Limits.h"
#include "server/NewsBoard.h"
#include "server/RequestParser.h"
#include "server/ResultWriter.h"
#include "server/RoomStore.h"
#include "server/SearchStore.h"
#include "server/SessionStore.h"
#include "server/Storage.h"
#include "server/Worker.h"

namespace duel
{
// What a request carries besides its form: the headers "X-Duel-Token" and (for login) "X-Duel-Device",
// and the address it came from.
struct Credentials
{
    std::string token;
    std::string deviceKey;
    std::string address;
};

// Stores that several server processes share; the ones left null are this process's own.
struct SharedState
{
    SessionStore* sessions = nullptr;
    SearchStore* search = nullptr;
    RoomStore* rooms = nullptr;
    AccountLimiter* accounts = nullptr;
    // Tells the other processes that a game changed (they then call wake).
    std::function<void(int64_t gameId)> announce;
};

class DuelService
{
public:
    using Reply = std::function<void(std::string answer)>;

    DuelService(Storage& storage, BotFiles& bots, const NameList& names, const Clock& clock, Limits limits,
                SharedState shared = {});
    ~DuelService();

    // Answers one request through reply, exactly once, now or later.
    void handle(std::string_view path, std::string_view body, const Credentials& credentials, Reply reply);
    // The same, waiting for the answer.
    std::string handle(std::string_view path, std::string_view body, const Credentials& credentials);
    // Expires silent searches, games and sessions; the server calls it about once a second.
    void sweep();
    // Lets answers wait for news (without timers they answer at once).
    void setTimers(Timers* timers) { _news.setTimers(timers); }
    // Another process changed the game: answers waiting on it look again.
    void wake(int64_t gameId) { _news.wake(gameId); }
    // Answers everything that waits; for shutting down.
    void releaseWaiting() { _news.releaseAll(); }
    const Limits& limits() const { return _limits; }
    // Waits until the results decided so far are stored.
    void flushResults() { _writer.flush(); }

private:
    void dispatch(int64_t player, ParsedRequest parsed, const Credentials& credentials, Reply reply);
    std::string login(const LoginRequest& request, const Credentials& credentials);
    std::string search(int64_t player, const SearchRequest& request);
    void synchronize(int64_t player, const SyncRequest& request, Reply reply);
    std::string statistic(const StatisticRequest& request);
    std::string loading(int64_t player, const LoadingRequest& request);
    void winReport(int64_t player, const WinReportRequest& request, Reply reply);
    void finishAction(int64_t player, const ActionRequest& request, Reply reply);
    std::string file(int64_t player, const FileRequest& request);

    // Logs the refusal and answers it; a win report's refusal also carries the verdict "state".
    std::string refuse(std::string_view path, int64_t player, const BadRequest& problem,
                       std::string_view verdict = {});
    std::string wrongGame(std::string_view path, int64_t player, std::string_view verdict = {});
    // Runs change on the player's side of the game and takes the round it decided, if any, into result;
    // returns the side, or -1 when the game is not the player's.
    int seated(int64_t gameId, int64_t player, std::optional<DuelResult>& result,
               const std::function<void(GameRoom&, int side)>& change);
    std::string offer(int64_t gameId, int64_t opponent, bool opponentReady);
    NewsBoard::Check syncCheck(int64_t gameId, int side);
    // After a room changed: stores its decided round, if rated, and wakes the answers waiting on it.
    void changed(int64_t gameId, const std::optional<DuelResult>& result);
    void settled(int64_t gameId, int64_t round);
    bool needsSweep(const GameRoom& room, int64_t now) const;

    Storage& _storage;
    BotFiles& _bots;
    BoardStateCheck _boards;
    RequestParser _parser;
    const Clock& _clock;
    Limits _limits;

    std::unique_ptr<SessionStore> _ownSessions;
    std::unique_ptr<SearchStore> _ownSearch;
    std::unique_ptr<RoomStore> _ownRooms;
    std::unique_ptr<AccountLimiter> _ownAccounts;
    SessionStore* _sessions;
    SearchStore* _search;
    RoomStore* _rooms;
    AccountLimiter* _accounts;
    std::function<void(int64_t)> _announce;

    NewsBoard _news;
    ResultWriter _writer;
    Worker _storageJobs{2};  // last: its threads stop first
};
}  // namespace duel
