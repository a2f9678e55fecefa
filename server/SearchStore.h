#pragma once
// The players looking for an opponent: in this process (LocalSearchStore) or shared by several
// (RedisSearchStore). Safe to call from several threads.
#include <cstdint>

#include "server/Matchmaker.h"

namespace duel
{
class SearchStore
{
public:
    virtual ~SearchStore() = default;

    virtual SearchReply search(int64_t playerId, int64_t bet, SearchState state, int64_t nowMs) = 0;
    // Drops searchers silent too long; their partners search on.
    virtual void expire(int64_t nowMs) = 0;
};
}  // namespace duel
