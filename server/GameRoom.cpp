#include "server/GameRoom.h"

#include <cstdio>
#include <utility>

#include "server/Log.h"

namespace duel
{
GameRoom::GameRoom(int64_t gameId, int64_t playerA, int64_t playerB, int64_t nowMs, const Limits& limits)
    : _id(gameId), _minPlayMs(limits.minPlayMs), _startLives(limits.startLives)
{
    _sides[0].playerId = playerA;
    _sides[1].playerId = playerB;
    for (Side& side : _sides)
    {
        side.lastSeenMs = nowMs;
        side.lowestHealth = _startLives;
    }
}

int GameRoom::sideOf(int64_t playerId) const
{
    if (playerId == _sides[0].playerId)
        return 0;
    return playerId == _sides[1].playerId ? 1 : -1;
}

int GameRoom::reportLoading(int side, int percent, int64_t nowMs)
{
    Side& me = _sides[side];
    const Side& other = _sides[1 - side];
    me.lastSeenMs = nowMs;
    if (_phase == Phase::loading && !me.gone)
    {
        me.loading = percent;
        if (me.loading == kReadyPercent && other.loading == kReadyPercent)
            _phase = Phase::playing;
    }
    // After a forfeit the survivor is let into play too: its board then receives the verdict.
    return _phase == Phase::loading ? other.loading : kReadyPercent;
}

void GameRoom::take(Side& me, const BoardSnapshot& snapshot, int64_t nowMs)
{
    me.newestKey = snapshot.key();
    me.board = snapshot;
    if (_phase != Phase::playing)
        return;
    if (me.firstStateMs < 0)
        me.firstStateMs = nowMs;
    me.lastStateMs = nowMs;
    // Lives only fall within a round: a rise is ignored for the verdict.
    if (snapshot.health > me.lowestHealth && !me.rose)
    {
        me.rose = true;
        log("game %lld round %lld: player %lld's lives rose from %lld to %lld; the lower count stands",
            static_cast<long long>(_id), static_cast<long long>(_round), static_cast<long long>(me.playerId),
            static_cast<long long>(me.lowestHealth), static_cast<long long>(snapshot.health));
    }
    me.lowestHealth = std::min(me.lowestHealth, snapshot.health);
}

SyncReply GameRoom::synchronize(int side, const BoardSnapshot* snapshot, int64_t nowMs)
{
    Side& me = _sides[side];
    Side& other = _sides[1 - side];
    if (me.gone)
        return {};
    me.lastSeenMs = nowMs;
    // A decided round still takes states: the verdict goes out in the side's own round number.
    if (snapshot && _phase != Phase::loading && snapshot->key() > me.newestKey &&
        snapshot->session >= me.sessionFloor)
    {
        take(me, *snapshot, nowMs);
        if (_phase == Phase::playing && (me.lowestHealth == 0 || snapshot->state == 2))
            decide(1 - side, nowMs);
        else if (_phase == Phase::playing && snapshot->state == 1)
            judgeClaim(side, nowMs);
    }
    if (_phase == Phase::finished)
    {
        if (!hasSyncNews(side))
            return {};
        me.outcomeDelivered = true;
        return {outcomeSnapshot(side), _winner == side ? "win" : "lose"};
    }
    if (_phase == Phase::playing && other.board && other.board->key() > me.deliveredKey)
    {
        me.deliveredKey = other.board->key();
        return {other.board->text, ""};
    }
    return {};
}

bool GameRoom::hasSyncNews(int side) const
{
    const Side& me = _sides[side];
    const Side& other = _sides[1 - side];
    if (me.gone)
        return false;
    if (_phase == Phase::finished)
        return _settled && !me.outcomeDelivered && me.board;
    return _phase == Phase::playing && other.board && other.board->key() > me.deliveredKey;
}

bool GameRoom::reportResult(int side, bool claimWin, int64_t nowMs)
{
    Side& me = _sides[side];
    me.lastSeenMs = nowMs;
    bool current = _phase == Phase::playing && me.firstStateMs >= 0 && !me.gone;
    if (current)
    {
        if (claimWin)
            judgeClaim(side, nowMs);
        else
            decide(1 - side, nowMs);
    }
    return _lastWinner == side;
}

void GameRoom::settle(int64_t round)
{
    if (_pending && _pending->round == round)
        _pending.reset();
    if (round == _round && _winner >= 0)
        _settled = true;
}

bool GameRoom::hasPlayed(int side) const
{
    const Side& s = _sides[side];
    return s.firstStateMs >= 0 && s.lastStateMs - s.firstStateMs >= _minPlayMs;
}

FinishAction GameRoom::reportAction(int side, FinishAction action, int64_t nowMs)
{
    Side& me = _sides[side];
    me.lastSeenMs = nowMs;
    if (action == FinishAction::leave)
    {
        leave(side, nowMs);
    }
    else if (_phase == Phase::finished && !me.gone)
    {
        me.action = action;
        const Side& other = _sides[1 - side];
        if (!other.gone && me.action == FinishAction::restart && other.action == FinishAction::restart)
            startNextRound(nowMs);
    }
    return tellOpponentAction(side);
}

FinishAction GameRoom::tellOpponentAction(int side)
{
    return _sides[side].toldAction = opponentAction(side);
}

FinishAction GameRoom::opponentAction(int side) const
{
    const Side& other = _sides[1 - side];
    return other.gone ? FinishAction::leave : other.action;
}

void GameRoom::leave(int side, int64_t nowMs)
{
    Side& me = _sides[side];
    if (me.gone)
        return;
    me.gone = true;
    me.lastSeenMs = nowMs;
    if (_phase != Phase::finished)
        decide(1 - side, nowMs);
}

void GameRoom::expire(int64_t nowMs, const Limits& limits)
{
    // The side silent longer goes first, so of two silent sides the earlier one forfeits.
    int first = _sides[0].lastSeenMs <= _sides[1].lastSeenMs ? 0 : 1;
    for (int side : {first, 1 - first})
    {
        int64_t limit = _phase == Phase::loading   ? limits.loadingSilenceMs
                        : _phase == Phase::playing ? limits.playingSilenceMs
                                                   : limits.finishedSilenceMs;
        if (!_sides[side].gone && nowMs - _sides[side].lastSeenMs > limit)
            leave(side, nowMs);
    }
}

std::optional<DuelResult> GameRoom::takeResult()
{
    if (!_pending || _handedOut)
        return std::nullopt;
    _handedOut = true;
    _handedOutMs = _pending->decidedAtMs;
    std::optional<DuelResult> result = _pending;
    if (!_pending->rated)
        _pending.reset();
    return result;
}

std::optional<DuelResult> GameRoom::overdueResult(int64_t nowMs, int64_t retryMs)
{
    if (!_pending || !_handedOut || nowMs - _handedOutMs < retryMs)
        return std::nullopt;
    _handedOutMs = nowMs;
    return _pending;
}

void GameRoom::decide(int winner, int64_t nowMs)
{
    _phase = Phase::finished;
    _winner = _lastWinner = winner;
    // A round decided before both sides played it (while loading, or a few seconds in) counts for nothing.
    bool rated = hasPlayed(0) && hasPlayed(1);
    _settled = !rated;
    _pending = DuelResult{_id, _round, _sides[winner].playerId, _sides[1 - winner].playerId, rated, nowMs};
    _handedOut = false;
    for (Side& side : _sides)
    {
        side.action = FinishAction::wait;
        side.outcomeDelivered = false;
    }
}

// A side's battle ended with lives left. It wins only on what the server has seen: more lives than the
// opponent in this round's board states (the fewest each showed), or as many lives and a higher score.
// Without a board state of its own this round it cannot win.
void GameRoom::judgeClaim(int side, int64_t nowMs)
{
    auto seen = [](const Side& s)
    {
        return s.firstStateMs >= 0 ? std::pair(s.lowestHealth, s.board->score)
                                   : std::pair<int64_t, int64_t>(-1, -1);
    };
    decide(seen(_sides[side]) > seen(_sides[1 - side]) ? side : 1 - side, nowMs);
}

void GameRoom::startNextRound(int64_t nowMs)
{
    ++_round;
    _phase = Phase::loading;
    _winner = -1;
    _settled = true;
    for (Side& side : _sides)
    {
        // The clients number their rounds upwards; a late state of the round before is left out.
        if (side.board)
            side.sessionFloor = side.board->session + 1;
        side.loading = 0;
        side.board.reset();
        side.outcomeDelivered = false;
        side.lastSeenMs = nowMs;
        side.firstStateMs = side.lastStateMs = -1;
        side.lowestHealth = _startLives;
        side.rose = false;
    }
}

// The verdict travels as a board state of the asking side's round that carries no units; the "outcome"
// beside it tells the client the result.
std::string GameRoom::outcomeSnapshot(int side) const
{
    const Side& me = _sides[side];
    const Side& other = _sides[1 - side];
    long long sequence = other.board ? other.board->sequence + 1 : 0;
    long long health = other.board ? other.lowestHealth : 0;
    long long score = other.board ? other.board->score : 0;
    char text[320];
    std::snprintf(text, sizeof(text),
                  "{\"id\":%lld,\"sessionid\":%lld,\"health\":%lld,\"state\":%d,\"score\":%lld,\"gears\":0,"
                  "\"creeps\":[],\"towers\":[],\"heroes\":[],\"bonusitems\":[],\"activeskills\":[]}",
                  sequence, static_cast<long long>(me.board->session), health, _winner == side ? 1 : 2,
                  score);
    return text;
}
}  // namespace duel
