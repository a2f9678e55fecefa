#pragma once
// News of changed games between server processes: each process announces the games it changed on one
// Redis channel and hears the others' on its own connection and thread, so that answers waiting on a game
// anywhere look again.
#include <atomic>
#include <functional>
#include <thread>

#include "server/RedisClient.h"

namespace duel
{
class RedisNews
{
public:
    // heard is called on the listening thread with each announced game id.
    RedisNews(RedisClient& redis, std::function<void(int64_t gameId)> heard);
    ~RedisNews();  // stops listening

    void announce(int64_t gameId);

private:
    void listen();

    RedisClient& _redis;
    std::function<void(int64_t)> _heard;
    std::atomic<bool> _stopping{false};
    std::atomic<int> _socket{-1};  // of the listening connection, shut to stop it
    std::thread _thread;
};
}  // namespace duel
