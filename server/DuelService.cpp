#include "server/DuelService.h"

#include <chrono>
#include <functional>

#include "server/FieldCheck.h"
#include "server/Log.h"
#include "server/Nickname.h"
#include "server/Sha256.h"

namespace duel
{
namespace
{
constexpr std::string_view kOk = "ok";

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
    if constexpr (requires { request.id; } && !std::is_same_v<T, StatisticRequest>)
        return request.id;
    return 0;
}
}  // namespace

DuelService::DuelService(Storage& storage, BotFiles& bots, const NameList& names, const Clock& clock,
                         Limits limits)
    : _storage(storage),
      _bots(bots),
      _boards(names),
      _parser(_boards),
      _clock(clock),
      _limits(limits),
      _matchmaker([this] { return _storage.newGameId(); }, limits.searchSilenceMs)
{
}

std::string DuelService::handle(std::string_view path, std::string_view body, const Credentials& credentials)
{
    if (!RequestParser::isKnownPath(path))
        return refuse(path, 0, {"unknown_request", "", "no such request"});
    int64_t player = 0;
    if (!RequestParser::isLoginPath(path))
    {
        if (credentials.token.empty())
            return refuse(path, 0, {"no_token", "", "no X-Duel-Token header"});
        std::optional<int64_t> owner;
        if (FieldCheck::isToken(credentials.token))
        {
            Lock lock(_mutex);
            owner = _sessions.check(credentials.token, _clock.nowMs());
        }
        if (!owner)
            return refuse(path, 0, {"bad_token", "", "no session has this token"});
        player = *owner;
    }
    if (body.size() > _limits.maxBodyBytes)
        return refuse(path, player, {"body_too_large", "", std::to_string(body.size()) + " bytes"});

    ParsedRequest parsed = _parser.parse(path, body);
    if (auto* problem = std::get_if<BadRequest>(&parsed))
        return refuse(path, player, *problem);
    int64_t sender = std::visit([](const auto& request) { return senderOf(request); }, parsed);
    if (sender != 0 && sender != player)
        return refuse(path, player,
                      {"wrong_player", "id", "id " + std::to_string(sender) + " is not this session's"});

    if (auto* request = std::get_if<LoginRequest>(&parsed))
        return login(*request, credentials);
    if (auto* request = std::get_if<SearchRequest>(&parsed))
        return search(player, *request);
    if (auto* request = std::get_if<SyncRequest>(&parsed))
        return synchronize(player, *request);
    if (auto* request = std::get_if<StatisticRequest>(&parsed))
        return statistic(player, *request);
    if (auto* request = std::get_if<LoadingRequest>(&parsed))
        return loading(player, *request);
    if (auto* request = std::get_if<WinReportRequest>(&parsed))
        return winReport(player, *request);
    if (auto* request = std::get_if<ActionRequest>(&parsed))
        return finishAction(player, *request);
    return file(player, std::get<FileRequest>(parsed));
}

std::string DuelService::refuse(std::string_view path, int64_t player, const BadRequest& problem,
                                std::string_view verdict)
{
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
    LoginResult result = _storage.login(request.clientId, Sha256::hex(credentials.deviceKey),
                                        Nickname::clean(request.nickname));
    if (result.status == LoginStatus::deviceMismatch)
        return refuse(path, 0, {"device_mismatch", "client_id", "account belongs to another device"});
    if (result.status == LoginStatus::failed)
        return refuse(path, 0, {"storage_failed", "", "player could not be stored"});
    std::string token;
    {
        Lock lock(_mutex);
        token = _sessions.open(result.playerId, _clock.nowMs());
    }
    if (token.empty())
        return refuse(path, result.playerId, {"storage_failed", "", "no random token"});
    return Answer(kOk).number("id", result.playerId).text("token", token).finish();
}

std::string DuelService::offer(int64_t gameId, int64_t opponent, bool opponentReady)
{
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
    Lock lock(_mutex);
    int64_t now = _clock.nowMs();
    if (std::shared_ptr<GameRoom> room = _games.currentOf(player))
    {
        int side = room->sideOf(player);
        // A "ready" after the game formed is the client confirming it; anything else leaves the game.
        if (request.state == SearchState::ready && room->phase() != Phase::finished)
        {
            int64_t gameId = room->id();
            int64_t opponent = room->playerOf(1 - side);
            lock.unlock();
            return offer(gameId, opponent, true);
        }
        room->leave(side, now);
        settle(*room);
    }
    SearchReply reply = _matchmaker.search(player, request.bet, request.state, now);
    if (reply.kind == SearchReply::Kind::formed)
        _games.create(reply.gameId, reply.opponentId, player, now);
    lock.unlock();
    switch (reply.kind)
    {
        case SearchReply::Kind::searching:
            return Answer("searching").number("game_id", 0).finish();
        case SearchReply::Kind::stopped:
            return Answer("stopped").number("game_id", 0).finish();
        case SearchReply::Kind::paired:
            return offer(reply.gameId, reply.opponentId, reply.opponentReady);
        case SearchReply::Kind::formed:
            return offer(reply.gameId, reply.opponentId, true);
    }
    return Answer("searching").number("game_id", 0).finish();
}

DuelService::Seat DuelService::seatOf(int64_t player, int64_t gameId)
{
    Seat seat{_games.find(gameId), -1};
    seat.side = seat.room ? seat.room->sideOf(player) : -1;
    if (seat.side < 0)
        seat.room = nullptr;
    return seat;
}

std::string DuelService::wrongGame(std::string_view path, int64_t player, std::string_view verdict)
{
    return refuse(path, player, {"wrong_game", "game_id", "not a game of this player"}, verdict);
}

bool DuelService::holdForNews(Lock& lock, GameRoom& room, const std::function<bool()>& news)
{
    if (_limits.holdMs <= 0)
        return false;
    room.changed().wait_for(lock, std::chrono::milliseconds(_limits.holdMs), news);
    return true;
}

std::string DuelService::synchronize(int64_t player, const SyncRequest& request)
{
    Lock lock(_mutex);
    auto [room, side] = seatOf(player, request.gameId);
    if (!room)
        return wrongGame("/synchronize.php", player);
    SyncReply reply = room->synchronize(side, request.board ? &*request.board : nullptr, _clock.nowMs());
    settle(*room);
    if (reply.gameData.empty() &&
        holdForNews(lock, *room, [room = room, side = side] { return room->hasSyncNews(side); }))
        reply = room->synchronize(side, nullptr, _clock.nowMs());
    lock.unlock();
    return Answer(kOk).text("game_data", reply.gameData).text("outcome", reply.outcome).finish();
}

std::string DuelService::statistic(int64_t player, const StatisticRequest& request)
{
    int64_t online = 0;
    {
        Lock lock(_mutex);
        online = _sessions.onlineCount(_clock.nowMs(), _limits.onlineWindowMs);
    }
    Answer answer(kOk);
    if (request.id)
    {
        std::optional<PlayerRecord> record = _storage.player(*request.id);
        if (!record)
            return refuse("/statistic.php", player,
                          {"unknown_player", "id", "no player " + std::to_string(*request.id)});
        addPlayerMembers(answer, *record, _storage.rank(record->id));
    }
    else
    {
        answer.beginArray("scores");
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
    Lock lock(_mutex);
    auto [room, side] = seatOf(player, request.gameId);
    if (!room)
        return wrongGame("/loadingreport.php", player);
    int percent = room->reportLoading(side, request.percent, _clock.nowMs());
    return Answer(kOk).number("opponent_loading_percent", percent).finish();
}

std::string DuelService::winReport(int64_t player, const WinReportRequest& request)
{
    // A duel against the bot is the client's word alone: it is answered as reported and changes nothing.
    if (request.bot)
        return Answer(kOk).text("state", request.win ? "win" : "lose").finish();
    Lock lock(_mutex);
    auto [room, side] = seatOf(player, request.gameId);
    // The client waits for a verdict: a refusal carries one that claims nothing.
    if (!room)
        return wrongGame("/gamefinish.php", player, "lose");
    bool won = room->reportResult(side, request.win, _clock.nowMs());
    settle(*room);
    return Answer(kOk).text("state", won ? "win" : "lose").finish();
}

std::string DuelService::finishAction(int64_t player, const ActionRequest& request)
{
    Lock lock(_mutex);
    auto [room, side] = seatOf(player, request.gameId);
    if (!room)
        return wrongGame("/gamefinish.php", player);
    // The answer waits for news only when the opponent's action is what the side was told already.
    bool news = room->hasActionNews(side);
    FinishAction told = room->reportAction(side, request.action, _clock.nowMs());
    settle(*room);
    if (!news && request.action != FinishAction::leave &&
        holdForNews(lock, *room, [room = room, side = side] { return room->hasActionNews(side); }))
        told = room->tellOpponentAction(side);
    lock.unlock();
    return Answer(kOk).text("opponent_action", finishActionWord(told)).finish();
}

std::string DuelService::file(int64_t player, const FileRequest& request)
{
    Lock lock(_mutex);
    const std::string* script = request.name.empty() ? _bots.next() : _bots.find(request.name);
    if (!script)
        return refuse("/file.php", player, {"unknown_file", "name", "no such bot script"});
    return *script;
}

void DuelService::settle(GameRoom& room)
{
    if (std::optional<DuelResult> result = room.takeResult())
        record(*result);
    room.changed().notify_all();
}

void DuelService::record(const DuelResult& result)
{
    if (_storage.recordResult(result))
        log("game %lld round %lld: player %lld beat player %lld", static_cast<long long>(result.gameId),
            static_cast<long long>(result.round), static_cast<long long>(result.winnerId),
            static_cast<long long>(result.loserId));
}

void DuelService::sweep()
{
    Lock lock(_mutex);
    int64_t now = _clock.nowMs();
    _matchmaker.expire(now);
    for (const DuelResult& result : _games.expire(now, _limits))
        record(result);
    _sessions.expire(now, _limits.sessionIdleMs);
}
}  // namespace duel
