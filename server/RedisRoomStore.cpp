/*
 * Keeps running games in Redis as encoded rooms, with a key per player naming the current game and
 * a set of all game ids. Changes follow one path: update locks the room, reads and decodes it,
 * applies the change, writes it back and unlocks. Reads through currentOf, ids and peek take no
 * lock, so what they return may already be out of date.
 */
#include "server/RedisRoomStore.h"

#include "server/FieldCheck.h"
#include "server/Log.h"

#include <algorithm>

namespace duel
{
namespace
{
constexpr int64_t kLockMs = 2000;
// Longer than kLockMs, so a waiter can outlast the lock of a holder that died.
constexpr int64_t kLockWaitMs = 3000;
constexpr const char* kRoomLifeMs = "86400000";  // a room nobody touches for a day is forgotten
constexpr const char* kRooms = "duel:rooms";

std::string roomKey(int64_t id)
{
    return "duel:room:" + std::to_string(id);
}

std::string currentKey(int64_t player)
{
    return "duel:current:" + std::to_string(player);
}

int64_t idOf(const std::string& text)
{
    return FieldCheck::number(text, 1, INT64_MAX).value_or(0);
}
}  // namespace

bool RedisRoomStore::create(const GameRoom& room)
{
    std::string id = std::to_string(room.id());
    // The pipeline is not a transaction, but the commands run in order: the room is stored before
    // the player keys and the id set point to it.
    std::vector<RedisReply> replies = _redis.pipeline({
        {"SET", roomKey(room.id()), room.encode(), "PX", kRoomLifeMs},
        {"SET", currentKey(room.playerOf(0)), id, "PX", kRoomLifeMs},
        {"SET", currentKey(room.playerOf(1)), id, "PX", kRoomLifeMs},
        {"SADD", kRooms, id},
    });
    for (const RedisReply& reply : replies)
    {
        if (!reply.ok)
            return false;
    }
    return true;
}

// False means the result was not confirmed as stored, yet change may already have run, so its side
// effects must allow for that. It should also be quick, since the lock lapses after kLockMs.
bool RedisRoomStore::update(int64_t gameId, const std::function<void(GameRoom&)>& change)
{
    std::string key = roomKey(gameId);
    std::string lockKey = "duel:lock:" + key;
    std::string owner = _redis.lock(lockKey, kLockMs, kLockWaitMs);
    if (owner.empty())
    {
        log("game %lld: its room could not be locked in redis", static_cast<long long>(gameId));
        return false;
    }
    RedisReply stored = _redis.command({"GET", key});
    std::optional<GameRoom> room = stored.ok && !stored.nil ? GameRoom::decode(stored.text) : std::nullopt;
    if (stored.ok && !stored.nil && !room)
        log("game %lld: its room in redis is damaged and is left out", static_cast<long long>(gameId));
    bool kept = false;
    if (room)
    {
        change(*room);
        // Each store also restarts the one-day life of the room.
        kept = _redis.command({"SET", key, room->encode(), "PX", kRoomLifeMs}).ok;
        if (!kept)
            log("game %lld: its room could not be stored in redis", static_cast<long long>(gameId));
    }
    _redis.unlock(lockKey, owner);
    return kept;
}

int64_t RedisRoomStore::currentOf(int64_t playerId)
{
    RedisReply reply = _redis.command({"GET", currentKey(playerId)});
    return reply.ok && !reply.nil ? idOf(reply.text) : 0;
}

// The id set has no expiry, so it can name rooms whose own keys are gone.
std::vector<int64_t> RedisRoomStore::ids()
{
    std::vector<int64_t> ids;
    for (const std::string& item : _redis.command({"SMEMBERS", kRooms}).items)
    {
        if (int64_t id = idOf(item))
            ids.push_back(id);
    }
    return ids;
}

void RedisRoomStore::remove(int64_t gameId)
{
    std::vector<int64_t> players;
    // Used only to learn the players under the lock. If the room is missing or unreadable, the
    // list stays empty and the player keys are left to expire, but the room key and id are still
    // removed.
    update(gameId, [&](GameRoom& room) { players = {room.playerOf(0), room.playerOf(1)}; });
    for (int64_t player : players)
    {
        // A player may already be in a newer game, whose key must stay.
        if (currentOf(player) == gameId)
            _redis.command({"DEL", currentKey(player)});
    }
    _redis.pipeline({{"DEL", roomKey(gameId)}, {"SREM", kRooms, std::to_string(gameId)}});
}
}  // namespace duel

namespace duel
{
std::vector<std::optional<GameRoom>> RedisRoomStore::peek(const std::vector<int64_t>& gameIds)
{
    std::vector<std::optional<GameRoom>> rooms;
    constexpr size_t kBatch = 256;
    for (size_t first = 0; first < gameIds.size(); first += kBatch)
    {
        std::vector<std::string> command = {"MGET"};
        for (size_t i = first; i < std::min(gameIds.size(), first + kBatch); ++i)
            command.push_back(roomKey(gameIds[i]));
        RedisReply reply = _redis.command(command);
        // Adds exactly one entry per id, in order, even when Redis fails; the + 1 skips the word
        // MGET. 600 ids go out as batches of 256, 256 and 88.
        for (size_t i = 0; i + 1 < command.size(); ++i)
            rooms.push_back(reply.ok && i < reply.items.size() ? GameRoom::decode(reply.items[i]) : std::nullopt);
    }
    return rooms;
}
}  // namespace duel
