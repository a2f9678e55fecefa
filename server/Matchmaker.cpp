/*
 * Pairs players by bet through a map of seekers and a waiting line per bet. Between calls a seeker
 * stands in its line exactly while it has no partner; paired seekers name each other and share a
 * game id. A search refreshes the caller, then either offers the longest waiting live candidate or
 * settles the current pairing. A pairing accepted by both leaves the seekers and is remembered as
 * formed until it expires or is dropped.
 */
#include "server/Matchmaker.h"

namespace duel
{
Matchmaker::Matchmaker(std::function<int64_t()> newGameId, int64_t searchSilenceMs)
    : _newGameId(std::move(newGameId)), _searchSilenceMs(searchSilenceMs)
{
}

void Matchmaker::enqueue(int64_t playerId, Seeker& seeker, bool front)
{
    std::list<int64_t>& queue = _queues[seeker.bet];
    seeker.place = queue.insert(front ? queue.begin() : queue.end(), playerId);
}

// Needs a seeker that is in line and whose bet has not changed since it was queued, because the
// bet finds the line. An emptied line is dropped, so the map keeps only bets in use.
void Matchmaker::dequeue(Seeker& seeker)
{
    auto queue = _queues.find(seeker.bet);
    queue->second.erase(seeker.place);
    if (queue->second.empty())
        _queues.erase(queue);
}

void Matchmaker::dissolve(Seeker& seeker)
{
    if (seeker.partner == 0)
    {
        dequeue(seeker);
        return;
    }
    auto other = _seekers.find(seeker.partner);
    other->second.partner = 0;
    other->second.gameId = 0;
    other->second.ready = false;
    // The partner waited longest: it goes first in line again.
    enqueue(other->first, other->second, true);
    seeker.partner = 0;
    seeker.gameId = 0;
    seeker.ready = false;
}

SearchReply Matchmaker::search(int64_t playerId, int64_t bet, SearchState state, int64_t nowMs)
{
    if (auto formed = _formed.find(playerId); formed != _formed.end())
    {
        // A repeated "ready" is told paired, not formed, so formed is returned once per pairing,
        // by the call that completes it.
        if (state == SearchState::ready)
            return {SearchReply::Kind::paired, formed->second.opponent, true, formed->second.gameId};
        _formed.erase(formed);
    }
    auto it = _seekers.find(playerId);
    if (state == SearchState::stop)
    {
        if (it != _seekers.end())
        {
            dissolve(it->second);
            _seekers.erase(it);
        }
        return {SearchReply::Kind::stopped};
    }
    if (it == _seekers.end())
    {
        Seeker fresh;
        fresh.bet = bet;
        fresh.lastSeenMs = nowMs;
        it = _seekers.emplace(playerId, fresh).first;
        enqueue(playerId, it->second, false);
    }
    Seeker& seeker = it->second;
    seeker.lastSeenMs = nowMs;
    if (seeker.bet != bet)
    {
        // Dissolve must come before the new bet is stored, as it looks up the old line by the old
        // bet. Paired or not, the seeker is then in no line and can join the back of the new one.
        dissolve(seeker);
        seeker.bet = bet;
        enqueue(playerId, seeker, false);
    }
    if (seeker.partner == 0)
        return offer(playerId, seeker, nowMs);

    // A "ready" counts only for the pairing the player was told about, so it is kept per pairing.
    seeker.ready = state == SearchState::ready;
    auto other = _seekers.find(seeker.partner);
    SearchReply reply{SearchReply::Kind::paired, other->first, other->second.ready, seeker.gameId};
    if (seeker.ready && other->second.ready)
    {
        reply.kind = SearchReply::Kind::formed;
        _formed[playerId] = {seeker.gameId, other->first, nowMs};
        _formed[other->first] = {seeker.gameId, playerId, nowMs};
        // Both were paired and so stand in no line, which lets them be erased without dequeue.
        _seekers.erase(other);
        _seekers.erase(it);
    }
    return reply;
}

SearchReply Matchmaker::offer(int64_t playerId, Seeker& seeker, int64_t nowMs)
{
    auto queue = _queues.find(seeker.bet);
    for (int64_t candidate : queue->second)
    {
        if (candidate == playerId)
            continue;
        Seeker& other = _seekers.find(candidate)->second;
        if (nowMs - other.lastSeenMs > _searchSilenceMs)
            continue;
        int64_t gameId = _newGameId();
        if (gameId == 0)
            return {SearchReply::Kind::searching};
        // Leaving the line may free the very list being walked, so the loop has to return without
        // another step.
        dequeue(other);
        dequeue(seeker);
        other.partner = playerId;
        seeker.partner = candidate;
        other.gameId = seeker.gameId = gameId;
        other.ready = seeker.ready = false;
        return {SearchReply::Kind::paired, candidate, false, gameId};
    }
    return {SearchReply::Kind::searching};
}

void Matchmaker::expire(int64_t nowMs)
{
    for (auto it = _formed.begin(); it != _formed.end();)
        it = nowMs - it->second.atMs > _searchSilenceMs ? _formed.erase(it) : std::next(it);
    for (auto it = _seekers.begin(); it != _seekers.end();)
    {
        // With a silence of 3000, a player last seen at 1000 stays at 4000 and goes at 4001.
        // Dissolve only requeues the partner and leaves _seekers alone, so the walk stays valid.
        if (nowMs - it->second.lastSeenMs > _searchSilenceMs)
        {
            dissolve(it->second);
            it = _seekers.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

void Matchmaker::remove(int64_t playerId)
{
    _formed.erase(playerId);
    auto it = _seekers.find(playerId);
    if (it == _seekers.end())
        return;
    dissolve(it->second);
    _seekers.erase(it);
}
}  // namespace duel
