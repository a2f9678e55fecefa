/*
 * Takes a request from path and body to its JSON answer. handle checks form, session and sender,
 * and dispatch runs the matching handler, either on a storage thread or on the calling one.
 * Handlers change a room inside a store update, take out the round it decided and pass it to
 * changed, which starts the write and wakes waiting answers; settled marks the round stored and
 * wakes them again. A periodic sweep pushes rooms through the same path when no request does.
 */
#include "server/DuelService.h"

#include <condition_variable>
#include <mutex>

#include "server/FieldCheck.h"
#include "server/LocalAccountLimiter.h"
#include "server/LocalRoomStore.h"
#include "server/LocalSearchStore.h"
#include "server/Log.h"
#include "server/Nickname.h"
#include "server/Sessions.h"
#include "server/Sha256.h"

namespace duel
{
namespace
{
constexpr std::string_view kOk = "ok";
// A result handed out this long ago and still not stored is stored again (by any process): the one that
// decided it may have died.
constexpr int64_t kResultRetryMs = 15000;

// Numbers are written as JSON strings here, rank included. The rank comes separately because its
// source differs: a storage query for one player, the position in the list for the score table.
void addPlayerMembers(Answer& answer, const PlayerRecord& player, int64_t rank)
{
    answer.text("id", std::to_string(player.id))
        .text("score", std::to_string(player.score))
        .text("nickname", player.nickname)
        .text("game_count", std::to_string(player.gameCount))
        .text("win_count", std::to_string(player.winCount))
        .text("rank", std::to_string(rank));
}

// The id a request names as its sender, for the requests that name one.
template <typename T>
int64_t senderOf(const T& request)
{
    // A statistic's id names the player looked up, not the sender, so that type is excluded
    // although it has the member. The 0 returned for types without an id makes handle skip the
    // ownership check.
    if constexpr (requires { request.id; } && !std::is_same_v<T, StatisticRequest>)
        return request.id;
    return 0;
}

std::string syncAnswer(const SyncReply& reply)
{
    return Answer(kOk).text("game_data", reply.gameData).text("outcome", reply.outcome).finish();
}

std::string verdictAnswer(bool won)
{
    return Answer(kOk).text("state", won ? "win" : "lose").finish();
}

std::string actionAnswer(FinishAction told)
{
    return Answer(kOk).text("opponent_action", finishActionWord(told)).finish();
}

// A request that failed to parse counts as not public, so without a valid session its sender hears
// about the token and not about the malformed field.
bool isPublic(const ParsedRequest& parsed)
{
    if (std::holds_alternative<LoginRequest>(parsed))
        return true;
    const auto* statistic = std::get_if<StatisticRequest>(&parsed);
    return statistic && !statistic->id;
}
}  // namespace

DuelService::DuelService(Storage& storage, BotFiles& bots, const NameList& names, const Clock& clock,
                         Limits limits, SharedState shared)
    : _storage(storage),
      _bots(bots),
      _boards(names),
      _parser(_boards),
      _clock(clock),
      _limits(limits),
      _sessions(shared.sessions),
      _search(shared.search),
      _rooms(shared.rooms),
      _accounts(shared.accounts),
      _announce(std::move(shared.announce)),
      _writer(storage)
{
    // The code below uses the raw pointers only; the unique_ptr members merely own the stores
    // created here, and stay empty for a store that was passed in.
    if (!_sessions)
        _sessions = (_ownSessions = std::make_unique<Sessions>()).get();
    // The local store gets its game ids from the storage through this callback, which captures
    // this, so the store must not outlive the service. It is a member, which ensures that.
    if (!_search)
        _search = (_ownSearch = std::make_unique<LocalSearchStore>([this] { return _storage.newGameId(); },
                                                                   limits.searchSilenceMs))
                      .get();
    if (!_rooms)
        _rooms = (_ownRooms = std::make_unique<LocalRoomStore>()).get();
    if (!_accounts)
        _accounts = (_ownAccounts = std::make_unique<LocalAccountLimiter>(limits.newAccountsPerHour)).get();
}

DuelService::~DuelService()
{
    // Waiting answers hold checks that reach the rooms through this, so they are released while
    // the members still exist. Afterwards members go in reverse order of declaration: the storage
    // jobs, then the result writer, whose callback wakes _news, and only then _news.
    _news.releaseAll();
}

std::string DuelService::handle(std::string_view path, std::string_view body, const Credentials& credentials)
{
    std::mutex mutex;
    std::condition_variable done;
    std::optional<std::string> answer;
    handle(path, body, credentials,
           [&](std::string text)
           {
               // The answer may come on this very thread before the wait begins, which the
               // predicate below covers. Notifying under the lock keeps the waiting thread from
               // returning, and so destroying these locals, while notify_all is still running.
               std::lock_guard<std::mutex> lock(mutex);
               answer = std::move(text);
               done.notify_all();
           });
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return answer.has_value(); });
    return std::move(*answer);
}

void DuelService::handle(std::string_view path, std::string_view body, const Credentials& credentials,
                         Reply reply)
{
    // The path is checked before anything else, so the steps after it deal only with paths the
    // parser knows. Each refusal below returns right after its reply, which keeps the promise of
    // exactly one answer.
    if (!RequestParser::isKnownPath(path))
        return reply(refuse(path, 0, {"unknown_request", "", "no such request"}));
    // The client waits for a verdict on its win report whatever goes wrong: a refusal carries one that
    // claims nothing.
    std::string_view verdict = RequestParser::isWinReport(path, body) ? "lose" : "";
    if (body.size() > _limits.maxBodyBytes)
        return reply(refuse(path, 0, {"body_too_large", "", std::to_string(body.size()) + " bytes"}, verdict));
    // A parse problem is only kept here and reported after the session check, when the player is
    // known and can be named in the log.
    ParsedRequest parsed = _parser.parse(path, body);
    int64_t player = 0;
    // A public request with a token still counts its session as seen (the lobby's refresh keeps it online).
    if (isPublic(parsed) && FieldCheck::isToken(credentials.token))
        _sessions->check(credentials.token, _clock.nowMs());
    else if (!isPublic(parsed))
    {
        if (credentials.token.empty())
            return reply(refuse(path, 0, {"no_token", "", "no X-Duel-Token header"}, verdict));
        std::optional<int64_t> owner;
        // A token of the wrong form never reaches the session store; owner stays empty and the
        // answer is the same bad_token as for an unknown one.
        if (FieldCheck::isToken(credentials.token))
            owner = _sessions->check(credentials.token, _clock.nowMs());
        if (!owner)
            return reply(refuse(path, 0, {"bad_token", "", "no session has this token"}, verdict));
        player = *owner;
    }
    if (auto* problem = std::get_if<BadRequest>(&parsed))
        return reply(refuse(path, player, *problem, verdict));
    // With a session of player 7, a request naming id 9 is refused as wrong_player. A sender of 0
    // means the request type names none, and player from the session is used alone.
    int64_t sender = std::visit([](const auto& request) { return senderOf(request); }, parsed);
    if (sender != 0 && sender != player)
        return reply(refuse(path, player,
                            {"wrong_player", "id", "id " + std::to_string(sender) + " is not this session's"},
                            verdict));
    dispatch(player, std::move(parsed), credentials, std::move(reply));
}

void DuelService::dispatch(int64_t player, ParsedRequest parsed, const Credentials& credentials, Reply reply)
{
    // Requests that reach the database run on the storage threads.
    if (auto* request = std::get_if<LoginRequest>(&parsed))
        return _storageJobs.post([this, request = *request, credentials, reply]
                                 { reply(login(request, credentials)); });
    // The job runs after handle may have returned, so request and reply are captured by copy, not
    // by reference. Search belongs here because it reads the opponent's record and may need a new
    // game id from the storage.
    if (auto* request = std::get_if<SearchRequest>(&parsed))
        return _storageJobs.post([this, player, request = *request, reply] { reply(search(player, request)); });
    if (auto* request = std::get_if<StatisticRequest>(&parsed))
        return _storageJobs.post([this, request = *request, reply] { reply(statistic(request)); });
    if (auto* request = std::get_if<SyncRequest>(&parsed))
        return synchronize(player, *request, std::move(reply));
    // Room requests stay on the calling thread. Should one decide a rated round, the result goes
    // to the writer with a callback instead of being waited for here.
    if (auto* request = std::get_if<LoadingRequest>(&parsed))
        return reply(loading(player, *request));
    if (auto* request = std::get_if<WinReportRequest>(&parsed))
        return winReport(player, *request, std::move(reply));
    if (auto* request = std::get_if<ActionRequest>(&parsed))
        return finishAction(player, *request, std::move(reply));
    // handle has already answered bad requests, so a file request is what remains. A new request
    // type without a branch above would make std::get throw std::bad_variant_access.
    reply(file(player, std::get<FileRequest>(parsed)));
}

std::string DuelService::refuse(std::string_view path, int64_t player, const BadRequest& problem,
                                std::string_view verdict)
{
    // The detail goes to the log only; the client gets the code and, if there is one, the field.
    // The path is printed with its length because a string_view need not end in a zero byte.
    log("refused %.*s from player %lld: %s%s%s (%s)", static_cast<int>(path.size()), path.data(),
        static_cast<long long>(player), problem.code.c_str(), problem.field.empty() ? "" : " ",
        problem.field.c_str(), problem.detail.c_str());
    Answer answer("error");
    answer.text("error", problem.code);
    if (!problem.field.empty())
        answer.text("field", problem.field);
    if (!verdict.empty())
        answer.text("state", verdict);
    return answer.finish();
}

std::string DuelService::login(const LoginRequest& request, const Credentials& credentials)
{
    const std::string_view path = "/login.php";
    if (credentials.deviceKey.empty())
        return refuse(path, 0, {"no_device_key", "", "no X-Duel-Device header"});
    if (!FieldCheck::isDeviceKey(credentials.deviceKey))
        return refuse(path, 0, {"bad_device_key", "", "not 16..128 of [A-Za-z0-9_-]"});
    int64_t now = _clock.nowMs();
    // Asked before the storage call, because only that call finds out whether an account has to be
    // made. The address is charged further down, and only for status created, so logins to
    // existing accounts use up none of its allowance.
    bool mayCreate = _accounts->mayCreate(credentials.address, now);
    // The storage is given the SHA-256 of the device key, not the key itself, so any later
    // comparison has to hash in the same way.
    LoginResult result = _storage.login(request.clientId, Sha256::hex(credentials.deviceKey),
                                        Nickname::clean(request.nickname), mayCreate);
    if (result.status == LoginStatus::deviceMismatch)
        return refuse(path, 0, {"device_mismatch", "client_id", "account belongs to another device"});
    if (result.status == LoginStatus::notCreated)
        return refuse(path, 0,
                      {"too_many_accounts", "client_id",
                       "address " + credentials.address + " made " + std::to_string(_limits.newAccountsPerHour) +
                           " accounts within the hour"});
    if (result.status == LoginStatus::failed)
        return refuse(path, 0, {"storage_failed", "", "player could not be stored"});
    if (result.status == LoginStatus::created)
        _accounts->created(credentials.address, now);
    // An empty token means the store could not open a session. An account created just before
    // remains, and is counted for the address.
    std::string token = _sessions->open(result.playerId, now);
    if (token.empty())
        return refuse(path, result.playerId, {"storage_failed", "", "no session could be opened"});
    return Answer(kOk).number("id", result.playerId).text("token", token).finish();
}

std::string DuelService::offer(int64_t gameId, int64_t opponent, bool opponentReady)
{
    // A missing record does not stop the game: the opponent is then shown with default values, and
    // the id is set afterwards so that it is right in both cases.
    PlayerRecord shown = _storage.player(opponent).value_or(PlayerRecord());
    shown.id = opponent;
    return Answer(kOk)
        .number("game_id", gameId)
        .beginObject("opponent")
        .text("id", std::to_string(shown.id))
        .text("nickname", shown.nickname)
        .text("score", std::to_string(shown.score))
        .endObject()
        .text("opponent_state", opponentReady ? "ready" : "wait")
        .finish();
}

std::string DuelService::search(int64_t player, const SearchRequest& request)
{
    int64_t now = _clock.nowMs();
    // A player who still has a game is dealt with first, 0 meaning there is none. The request then
    // either confirms that game and ends here, or leaves it and goes on to the search with the
    // same state.
    if (int64_t current = _rooms->currentOf(player))
    {
        int64_t opponent = 0;
        bool confirm = false;
        std::optional<DuelResult> result;
        _rooms->update(current,
                       [&](GameRoom& room)
                       {
                           int side = room.sideOf(player);
                           // A player who already left has nothing to confirm or leave; both flags
                           // stay unset and the request continues as a search.
                           if (side < 0 || room.isGone(side))
                               return;
                           // A "ready" after the game formed is the client confirming it; anything else
                           // leaves the game.
                           if (request.state == SearchState::ready && room.phase() != Phase::finished)
                           {
                               confirm = true;
                               // The sides are 0 and 1, so 1 - side is the other one.
                               opponent = room.playerOf(1 - side);
                               return;
                           }
                           // Leaving can decide the round, so the result is taken in the same
                           // update and handed to changed once the update is over.
                           room.leave(side, now);
                           result = room.takeResult();
                       });
        if (confirm)
            return offer(current, opponent, true);
        changed(current, result);
    }
    SearchReply reply = _search->search(player, request.bet, request.state, now);
    // Formed means this request completed the pair, so this request creates the room, and does so
    // before the offer goes out, because the clients' next requests look the game up by its id. If
    // creation fails the offer is still sent, and those requests end as wrong_game.
    if (reply.kind == SearchReply::Kind::formed &&
        !_rooms->create(GameRoom(reply.gameId, reply.opponentId, player, now, _limits)))
        log("game %lld could not be kept: its players will be refused", static_cast<long long>(reply.gameId));
    switch (reply.kind)
    {
        case SearchReply::Kind::searching:
            return Answer("searching").number("game_id", 0).finish();
        case SearchReply::Kind::stopped:
            return Answer("stopped").number("game_id", 0).finish();
        case SearchReply::Kind::paired:
            // Here the opponent's readiness comes from the search store, whereas a pair formed by
            // this request always shows the opponent as ready.
            return offer(reply.gameId, reply.opponentId, reply.opponentReady);
        case SearchReply::Kind::formed:
            return offer(reply.gameId, reply.opponentId, true);
    }
    return Answer("searching").number("game_id", 0).finish();
}

// Returns -1 both when the game does not exist, as the callback then never runs, and when the
// player has no seat in it; callers answer wrong_game for either. A result taken here has left the
// room, so the caller must pass it to changed, or the round is neither written nor logged at that
// point.
int DuelService::seated(int64_t gameId, int64_t player, std::optional<DuelResult>& result,
                        const std::function<void(GameRoom&, int side)>& change)
{
    int side = -1;
    _rooms->update(gameId,
                   [&](GameRoom& room)
                   {
                       side = room.sideOf(player);
                       if (side < 0)
                           return;
                       change(room, side);
                       result = room.takeResult();
                   });
    return side;
}

std::string DuelService::wrongGame(std::string_view path, int64_t player, std::string_view verdict)
{
    return refuse(path, player, {"wrong_game", "game_id", "not a game of this player"}, verdict);
}

NewsBoard::Check DuelService::syncCheck(int64_t gameId, int side)
{
    // Returning no value keeps the request waiting; returning a text answers it. The captures are
    // plain values because the check runs after synchronize has returned.
    return [this, gameId, side](bool final, const std::function<bool()>& claim) -> std::optional<std::string>
    {
        std::optional<std::string> answer;
        bool found = _rooms->update(gameId,
                                    [&](GameRoom& room)
                                    {
                                        // claim comes last, so it is asked only when there is
                                        // something to answer, and synchronize runs only once it
                                        // has agreed. Calling synchronize first would change the
                                        // room for a check that may not answer.
                                        if ((final || room.hasSyncNews(side)) && claim())
                                            answer = syncAnswer(room.synchronize(side, nullptr, _clock.nowMs()));
                                    });
        // The room may have been removed during the wait. An empty reply then ends the request,
        // since no news can come from that game any more.
        if (!found && claim())
            answer = syncAnswer({});
        return answer;
    };
}

// Answers in one of three ways: at once when there is game data, after the result is stored when a
// verdict is pending, or after holding the request for news. The room is updated and changed is
// called before any wait, so the opponent's waiting answer does not depend on this one.
void DuelService::synchronize(int64_t player, const SyncRequest& request, Reply reply)
{
    SyncReply sync;
    std::optional<DuelResult> result;
    bool verdictPending = false;
    int side = seated(request.gameId, player, result,
                      [&](GameRoom& room, int side)
                      {
                          sync = room.synchronize(side, request.board ? &*request.board : nullptr, _clock.nowMs());
                          // A side that has left is not made to wait for the result to be stored.
                          verdictPending = room.awaitingSettlement() && !room.isGone(side);
                      });
    if (side < 0)
        return reply(wrongGame("/synchronize.php", player));
    changed(request.gameId, result);
    if (!sync.gameData.empty())
        return reply(syncAnswer(sync));
    // A verdict is told only once its result is stored, so the answer waits for that.
    if (verdictPending)
        return _news.wait(request.gameId, _limits.resultWaitMs, syncCheck(request.gameId, side), std::move(reply));
    // With holding switched off, or nothing to wait with, the client gets the reply without game
    // data right away and has to ask again.
    if (_limits.holdMs > 0 && _news.canWait())
        return _news.wait(request.gameId, _limits.holdMs, syncCheck(request.gameId, side), std::move(reply));
    reply(syncAnswer(sync));
}

std::string DuelService::statistic(const StatisticRequest& request)
{
    int64_t online = _sessions->onlineCount(_clock.nowMs(), _limits.onlineWindowMs);
    Answer answer(kOk);
    if (request.id)
    {
        // An id the storage does not know is refused as a whole; no partial statistics are sent.
        std::optional<PlayerRecord> record = _storage.player(*request.id);
        if (!record)
            return refuse("/statistic.php", 0, {"unknown_player", "id", "no player " + std::to_string(*request.id)});
        addPlayerMembers(answer, *record, _storage.rank(record->id));
    }
    else
    {
        answer.beginArray("scores");
        // Ranks follow from the position in the list: with skip 20 the first record gets 21 and
        // the next 22. This holds only while top returns records in rank order.
        int64_t rank = request.skip;
        for (const PlayerRecord& record : _storage.top(request.count, request.skip))
        {
            answer.beginItem();
            addPlayerMembers(answer, record, ++rank);
            answer.endObject();
        }
        answer.endArray();
    }
    return answer.number("online_count", online).number("player_count", _storage.playerCount()).finish();
}

std::string DuelService::loading(int64_t player, const LoadingRequest& request)
{
    int percent = 0;
    std::optional<DuelResult> result;
    // One update both stores this side's percentage and reads the opponent's, which is the value
    // answered.
    int side = seated(request.gameId, player, result, [&](GameRoom& room, int side)
                      { percent = room.reportLoading(side, request.percent, _clock.nowMs()); });
    if (side < 0)
        return wrongGame("/loadingreport.php", player);
    changed(request.gameId, result);
    return Answer(kOk).number("opponent_loading_percent", percent).finish();
}

// The client's claim is only an input: in a game between players the room returns the verdict,
// which may differ from request.win. The answer goes out at once unless the room still awaits
// settlement of a result.
void DuelService::winReport(int64_t player, const WinReportRequest& request, Reply reply)
{
    // A duel against the bot is the client's word alone: it is answered as reported and changes nothing.
    if (request.bot)
        return reply(verdictAnswer(request.win));
    bool won = false;
    bool pending = false;
    std::optional<DuelResult> result;
    int side = seated(request.gameId, player, result,
                      [&](GameRoom& room, int side)
                      {
                          won = room.reportResult(side, request.win, _clock.nowMs());
                          pending = room.awaitingSettlement();
                      });
    if (side < 0)
        return reply(wrongGame("/gamefinish.php", player, "lose"));
    changed(request.gameId, result);
    if (!pending)
        return reply(verdictAnswer(won));
    int64_t gameId = request.gameId;
    _news.wait(gameId, _limits.resultWaitMs,
               [this, gameId, won](bool final, const std::function<bool()>& claim) -> std::optional<std::string>
               {
                   // waiting stays false when the room no longer exists, so the request is
                   // answered instead of held. The verdict itself was fixed when the report came
                   // in; the check only decides when to send it. A final check sends it even if
                   // the room is still unsettled.
                   bool waiting = false;
                   _rooms->update(gameId, [&](GameRoom& room) { waiting = room.awaitingSettlement(); });
                   if ((final || !waiting) && claim())
                       return verdictAnswer(won);
                   return std::nullopt;
               },
               std::move(reply));
}

void DuelService::finishAction(int64_t player, const ActionRequest& request, Reply reply)
{
    bool news = false;
    FinishAction told = FinishAction::wait;
    std::optional<DuelResult> result;
    int side = seated(request.gameId, player, result,
                      [&](GameRoom& room, int side)
                      {
                          // The answer waits for news only when the opponent's action is what the side was
                          // told already.
                          news = room.hasActionNews(side);
                          // This has to come after hasActionNews: the call reports the opponent's
                          // action to this side, and the question was whether that action is new
                          // to it.
                          told = room.reportAction(side, request.action, _clock.nowMs());
                      });
    if (side < 0)
        return reply(wrongGame("/gamefinish.php", player));
    changed(request.gameId, result);
    // A leaving player gets the answer at once, as there is nothing left for that client to wait
    // for.
    if (news || request.action == FinishAction::leave || _limits.holdMs <= 0 || !_news.canWait())
        return reply(actionAnswer(told));
    int64_t gameId = request.gameId;
    _news.wait(gameId, _limits.holdMs,
               [this, gameId, side, told](bool final,
                                          const std::function<bool()>& claim) -> std::optional<std::string>
               {
                   std::optional<std::string> answer;
                   bool found = _rooms->update(gameId,
                                               [&](GameRoom& room)
                                               {
                                                   if ((final || room.hasActionNews(side)) && claim())
                                                       answer = actionAnswer(room.tellOpponentAction(side));
                                               });
                   // If the room is gone, the action learned when the request came in is answered
                   // again.
                   if (!found && claim())
                       answer = actionAnswer(told);
                   return answer;
               },
               std::move(reply));
}

std::string DuelService::file(int64_t player, const FileRequest& request)
{
    // A request without a name takes the next script in turn. A null pointer means an unknown name
    // or, for a request without one, that no script was loaded; both give unknown_file. A found
    // script is sent exactly as loaded, without the usual "result" member.
    const std::string* script = request.name.empty() ? _bots.next() : _bots.find(request.name);
    if (!script)
        return refuse("/file.php", player, {"unknown_file", "name", "no such bot script"});
    return *script;
}

// Called after a room update has returned, not from inside its callback, because the checks it
// wakes call update on the rooms themselves. With no result it still wakes them, since a new board
// or action is news too.
void DuelService::changed(int64_t gameId, const std::optional<DuelResult>& result)
{
    if (result && result->rated)
    {
        int64_t round = result->round;
        // The callback runs once the write has ended, so it captures the ids by value. If storing
        // failed, nothing is settled here and the round stays open for the sweep, which hands it
        // in again after kResultRetryMs.
        _writer.record(*result, [this, gameId, round](bool stored)
                       {
                           if (stored)
                               settled(gameId, round);
                       });
    }
    else if (result)
    {
        log("game %lld round %lld: player %lld beat player %lld, not rated (a side did not play the round)",
            static_cast<long long>(result->gameId), static_cast<long long>(result->round),
            static_cast<long long>(result->winnerId), static_cast<long long>(result->loserId));
    }
    _news.wake(gameId);
    if (_announce)
        _announce(gameId);
}

void DuelService::settled(int64_t gameId, int64_t round)
{
    // The room is settled before the wake: a win report's check looks at awaitingSettlement, and
    // if woken earlier it would find the round still open and go on waiting.
    _rooms->update(gameId, [round](GameRoom& room) { room.settle(round); });
    _news.wake(gameId);
    if (_announce)
        _announce(gameId);
}

void DuelService::sweep()
{
    int64_t now = _clock.nowMs();
    _search->expire(now);
    _sessions->expire(now, _limits.sessionIdleMs);
    _accounts->expire(now);
    std::vector<int64_t> ids = _rooms->ids();
    // The rooms are looked at as copies first, so that the many rooms with nothing to expire are
    // not updated on each pass.
    std::vector<std::optional<GameRoom>> seen = _rooms->peek(ids);
    for (size_t i = 0; i < ids.size(); ++i)
    {
        // A room without a copy, because the list is shorter or the entry is empty, is not skipped
        // but goes through the update.
        if (i < seen.size() && seen[i] && !needsSweep(*seen[i], now))
            continue;
        std::optional<DuelResult> result;
        bool abandoned = false;
        _rooms->update(ids[i],
                       [&](GameRoom& room)
                       {
                           room.expire(now, _limits);
                           result = room.takeResult();
                           // A newly decided result comes first; only without one is a result
                           // asked for that was handed out earlier and never settled.
                           if (!result)
                               result = room.overdueResult(now, kResultRetryMs);
                           // An abandoned room is kept while its result awaits settlement, since
                           // removing it would also lose the means to hand the result in again.
                           abandoned = room.abandoned() && !room.awaitingSettlement();
                       });
        // Removal comes before changed, so that the answers woken there no longer find the room
        // and end instead of waiting on.
        if (abandoned)
            _rooms->remove(ids[i]);
        if (result || abandoned)
            changed(ids[i], result);
    }
}

// Whether the expiry would change the room: tried on a copy.
bool DuelService::needsSweep(const GameRoom& room, int64_t now) const
{
    GameRoom trial = room;
    trial.expire(now, _limits);
    // Taking the result from the copy leaves the real room's result in place for the sweep to
    // take. These conditions mirror what the sweep acts on; a new reason to act there has to be
    // added here too, or such rooms are skipped.
    if (trial.takeResult() || trial.overdueResult(now, kResultRetryMs) || trial.abandoned())
        return true;
    // Comparing the encoded forms catches the remaining changes, those that alter the room without
    // deciding or abandoning it.
    return trial.encode() != room.encode();
}
}  // namespace duel
