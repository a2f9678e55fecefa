/*
 * Passes changed game ids between processes over Redis publish/subscribe. Announcements go through
 * the shared pool, while the listening thread keeps a connection of its own, subscribes, calls
 * heard for each valid id and reconnects after a failure. Redis does not store such messages, so
 * those sent while the listener is disconnected are not heard.
 */
#include "server/RedisNews.h"

#include <hiredis/hiredis.h>
#include <sys/socket.h>

#include <chrono>

#include "server/FieldCheck.h"

namespace duel
{
namespace
{
constexpr const char* kChannel = "duel:news";
}

// The thread starts here and uses the other members at once, so _thread must stay the last member
// declared.
RedisNews::RedisNews(RedisClient& redis, std::function<void(int64_t gameId)> heard)
    : _redis(redis), _heard(std::move(heard)), _thread([this] { listen(); })
{
}

RedisNews::~RedisNews()
{
    // Set before the socket is read, while listen stores the socket before testing _stopping: one
    // side then notices the other, and the endless read is not entered unseen.
    _stopping = true;
    int socket = _socket.load();
    if (socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
    _thread.join();
}

void RedisNews::announce(int64_t gameId)
{
    _redis.command({"PUBLISH", kChannel, std::to_string(gameId)});
}

void RedisNews::listen()
{
    while (!_stopping)
    {
        redisContext* context = _redis.connect(1000);
        if (!context)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            continue;
        }
        // The read waits for ever; stopping shuts the socket under it.
        redisSetTimeout(context, timeval{0, 0});
        _socket = context->fd;
        redisReply* subscribed =
            _stopping ? nullptr : static_cast<redisReply*>(redisCommand(context, "SUBSCRIBE %s", kChannel));
        if (subscribed)
            freeReplyObject(subscribed);
        while (!_stopping && subscribed)
        {
            void* reply = nullptr;
            if (redisGetReply(context, &reply) != REDIS_OK)
                break;
            auto* message = static_cast<redisReply*>(reply);
            // A published message has three parts: kind, channel and payload. The subscribe
            // confirmation ends in an integer, which has no str.
            if (message->type == REDIS_REPLY_ARRAY && message->elements == 3 && message->element[2]->str)
            {
                if (auto id = FieldCheck::number(message->element[2]->str, 1, INT64_MAX))
                    _heard(*id);
            }
            freeReplyObject(reply);
        }
        _socket = -1;
        redisFree(context);
        if (!_stopping)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}
}  // namespace duel
