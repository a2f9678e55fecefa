/*
 * Sends commands to Redis over pooled hiredis connections and copies the answers into plain
 * RedisReply values. Single commands and locks all go through pipeline, which takes an idle
 * connection or opens one, queues the commands, reads one reply for each and gives the connection
 * back. The mutex guards only the idle list, not the network traffic, so threads talk to Redis
 * side by side. Failures reach callers as replies with ok false.
 */
#include "server/RedisClient.h"

#include <hiredis/hiredis.h>

#include <chrono>
#include <thread>

#include "server/FieldCheck.h"
#include "server/Log.h"
#include "server/TokenSource.h"

namespace duel
{
namespace
{
// Copies everything out, so the caller can free the hiredis reply at once. A null reply and an
// error reply both leave ok false, but the error carries the server's text, which lock uses to
// tell them apart.
RedisReply readReply(redisReply* reply)
{
    RedisReply out;
    if (!reply)
        return out;
    out.ok = reply->type != REDIS_REPLY_ERROR;
    out.nil = reply->type == REDIS_REPLY_NIL;
    if (reply->type == REDIS_REPLY_INTEGER)
        out.integer = reply->integer;
    if (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS || reply->type == REDIS_REPLY_ERROR)
        out.text.assign(reply->str, reply->len);
    if (reply->type == REDIS_REPLY_ARRAY)
    {
        for (size_t i = 0; i < reply->elements; ++i)
        {
            redisReply* item = reply->element[i];
            // A nil element still adds an empty string, so positions keep matching the keys asked
            // for.
            out.items.emplace_back(item && item->str ? std::string(item->str, item->len) : std::string());
        }
    }
    return out;
}

void appendCommand(redisContext* context, const std::vector<std::string>& args)
{
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const std::string& arg : args)
    {
        argv.push_back(arg.data());
        lengths.push_back(arg.size());
    }
    redisAppendCommandArgv(context, static_cast<int>(args.size()), argv.data(), lengths.data());
}

// Redis runs a script as one step, so the lock cannot change hands between the compare and the
// delete.
constexpr const char* kUnlockScript =
    "if redis.call('get', KEYS[1]) == ARGV[1] then return redis.call('del', KEYS[1]) else return 0 end";
}  // namespace

RedisClient::RedisClient(std::string host, int port) : _host(std::move(host)), _port(port) {}

RedisClient::~RedisClient()
{
    for (redisContext* context : _idle)
        redisFree(context);
}

bool RedisClient::parseAddress(const std::string& address, std::string& host, int& port)
{
    size_t colon = address.rfind(':');
    // A colon at position 0 would mean an empty host. On false, host and port are left untouched.
    if (colon == std::string::npos || colon == 0)
        return false;
    std::optional<int64_t> number = FieldCheck::number(address.substr(colon + 1), 1, 65535);
    if (!number)
        return false;
    host = address.substr(0, colon);
    port = static_cast<int>(*number);
    return true;
}

redisContext* RedisClient::connect(int timeoutMs) const
{
    // 1500 ms becomes 1 s and 500000 us.
    timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    redisContext* context = redisConnectWithTimeout(_host.c_str(), _port, timeout);
    if (!context || context->err)
    {
        log("redis %s:%d: cannot connect: %s", _host.c_str(), _port, context ? context->errstr : "out of memory");
        if (context)
            redisFree(context);
        return nullptr;
    }
    redisSetTimeout(context, timeval{5, 0});
    return context;
}

redisContext* RedisClient::acquire()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_idle.empty())
        {
            redisContext* context = _idle.back();
            _idle.pop_back();
            return context;
        }
    }
    return connect(2000);
}

void RedisClient::release(redisContext* context)
{
    if (context->err)
    {
        log("redis %s:%d: connection dropped: %s", _host.c_str(), _port, context->errstr);
        redisFree(context);
        return;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _idle.push_back(context);
}

RedisReply RedisClient::command(const std::vector<std::string>& args)
{
    std::vector<RedisReply> replies = pipeline({args});
    // pipeline returns one reply per command even without a connection, so front always exists
    // here.
    return replies.front();
}

std::vector<RedisReply> RedisClient::pipeline(const std::vector<std::vector<std::string>>& commands)
{
    std::vector<RedisReply> replies(commands.size());
    redisContext* context = acquire();
    if (!context)
        return replies;
    for (const auto& args : commands)
        appendCommand(context, args);
    for (RedisReply& out : replies)
    {
        void* reply = nullptr;
        // The remaining replies keep ok false, though the server may have run their commands;
        // release then frees the broken connection.
        if (redisGetReply(context, &reply) != REDIS_OK)
            break;
        out = readReply(static_cast<redisReply*>(reply));
        freeReplyObject(reply);
    }
    release(context);
    return replies;
}

std::string RedisClient::lock(const std::string& key, int64_t ttlMs, int64_t waitMs)
{
    std::string owner = TokenSource::next();
    auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (true)
    {
        // NX sets the key only when it is absent, so a nil answer means another owner holds it. PX
        // frees the key if the owner never unlocks.
        RedisReply reply = command({"SET", key, owner, "NX", "PX", std::to_string(ttlMs)});
        if (reply.ok && !reply.nil)
            return owner;
        if (!reply.ok && reply.text.empty())
            return {};  // no connection
        // Checked after the attempt, so even waitMs 0 tries once.
        if (std::chrono::steady_clock::now() > bound)
            return {};
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void RedisClient::unlock(const std::string& key, const std::string& owner)
{
    command({"EVAL", kUnlockScript, "1", key, owner});
}
}  // namespace duel
