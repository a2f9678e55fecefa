#pragma once
#include <mutex>

#include "server/SearchStore.h"

namespace duel
{
// The matchmaker of one process behind a lock.
class LocalSearchStore : public SearchStore
{
public:
    LocalSearchStore(std::function<int64_t()> newGameId, int64_t searchSilenceMs);

    SearchReply search(int64_t playerId, int64_t bet, SearchState state, int64_t nowMs) override;
    void expire(int64_t nowMs) override;

private:
    std::mutex _mutex;
    Matchmaker _matchmaker;
};
}  // namespace duel
