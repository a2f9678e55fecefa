#pragma once
// Pairs searching players with equal bets. A pairing holds until both sides have answered "ready" (then it
// becomes a game), until one side sends "break", or until one side goes silent; the other side then
// searches on. Not thread safe: the service calls it under its lock.
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/SearchState.h"

namespace duel
{
struct SearchReply
{
    enum class Kind
    {
        searching,  // nobody to pair with yet
        stopped,    // the search was given up ("break")
        paired,     // an opponent is offered; opponentReady tells whether it accepted already
        formed,     // both accepted: the game gameId starts now
    };
    Kind kind = Kind::searching;
    int64_t opponentId = 0;
    bool opponentReady = false;
    int64_t gameId = 0;
};

class Matchmaker
{
public:
    // newGameId hands out the id of a pairing (0 when none can be had: the pairing waits).
    Matchmaker(std::function<int64_t()> newGameId, int64_t searchSilenceMs);

    SearchReply search(int64_t playerId, int64_t bet, SearchState state, int64_t nowMs);
    // Drops searchers silent longer than the search silence; their partners search on.
    void expire(int64_t nowMs);
    // Forgets a player (who joined a game or signed in again elsewhere).
    void remove(int64_t playerId);
    size_t searchingCount() const { return _seekers.size(); }
    // The searches as bytes, for a store shared by several processes, and back (false when damaged).
    std::string encode() const;
    bool decode(std::string_view bytes);

private:
    struct Seeker
    {
        int64_t bet = 0;
        int64_t lastSeenMs = 0;
        int64_t partner = 0;  // 0 while unpaired
        int64_t gameId = 0;
        bool ready = false;
        std::list<int64_t>::iterator place;  // in the queue of its bet while unpaired
    };

    void enqueue(int64_t playerId, Seeker& seeker, bool front);
    void dequeue(Seeker& seeker);
    void dissolve(Seeker& seeker);
    SearchReply offer(int64_t playerId, Seeker& seeker, int64_t nowMs);

    // A pairing both accepted, remembered a while: a "ready" that crosses the forming of the game (before
    // its room exists) is told the same game, not searched afresh.
    struct Formed
    {
        int64_t gameId = 0;
        int64_t opponent = 0;
        int64_t atMs = 0;
    };

    std::function<int64_t()> _newGameId;
    int64_t _searchSilenceMs;
    std::unordered_map<int64_t, Seeker> _seekers;
    std::unordered_map<int64_t, Formed> _formed;
    std::map<int64_t, std::list<int64_t>> _queues;  // unpaired players by bet, oldest first
};
}  // namespace duel
