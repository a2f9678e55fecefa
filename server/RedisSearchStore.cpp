/*
 * Holds all searches as one blob in Redis, and each call loads it into a temporary Matchmaker,
 * changes it and stores it whole. One lock covers the full cycle, so processes cannot overwrite
 * each other's searches while it lasts.
 */
#include "server/RedisSearchStore.h"

#include "server/Log.h"

namespace duel
{
namespace
{
constexpr const char* kSearches = "duel:searches";
constexpr const char* kLock = "duel:lock:searches";
}  // namespace

bool RedisSearchStore::update(const std::function<void(Matchmaker&)>& change)
{
    std::string owner = _redis.lock(kLock, 2000, 3000);
    if (owner.empty())
    {
        log("searches could not be locked in redis");
        return false;
    }
    Matchmaker matchmaker(_newGameId, _searchSilenceMs);
    RedisReply stored = _redis.command({"GET", kSearches});
    if (stored.ok && !stored.nil && !matchmaker.decode(stored.text))
        log("the searches in redis are damaged: they start afresh");
    // A missing key counts as ok and starts empty; a failed read skips change and the write.
    bool kept = stored.ok;
    if (kept)
    {
        change(matchmaker);
        kept = _redis.command({"SET", kSearches, matchmaker.encode()}).ok;
    }
    _redis.unlock(kLock, owner);
    return kept;
}

SearchReply RedisSearchStore::search(int64_t playerId, int64_t bet, SearchState state, int64_t nowMs)
{
    SearchReply reply;
    // A reply whose searches were not stored is dropped for a default one.
    if (!update([&](Matchmaker& matchmaker) { reply = matchmaker.search(playerId, bet, state, nowMs); }))
        return {};
    return reply;
}

void RedisSearchStore::expire(int64_t nowMs)
{
    update([nowMs](Matchmaker& matchmaker) { matchmaker.expire(nowMs); });
}
}  // namespace duel
