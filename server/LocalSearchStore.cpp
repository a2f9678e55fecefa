/*
 * Passes each search and expiry call to a Matchmaker that has no lock of its own, holding one
 * mutex for the whole call so that calls take turns.
 */
#include "server/LocalSearchStore.h"

namespace duel
{
LocalSearchStore::LocalSearchStore(std::function<int64_t()> newGameId, int64_t searchSilenceMs)
    : _matchmaker(std::move(newGameId), searchSilenceMs)
{
}

SearchReply LocalSearchStore::search(int64_t playerId, int64_t bet, SearchState state, int64_t nowMs)
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _matchmaker.search(playerId, bet, state, nowMs);
}

void LocalSearchStore::expire(int64_t nowMs)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _matchmaker.expire(nowMs);
}
}  // namespace duel
