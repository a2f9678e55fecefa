#pragma once
// A small pool of Redis connections (hiredis): commands go as argument vectors, never as formatted text,
// so no value can change a command. Safe to call from several threads. A broken connection is dropped
// and made anew on the next command.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct redisContext;

namespace duel
{
struct RedisReply
{
    bool ok = false;   // an answer came and it is not an error
    bool nil = false;  // the answer is "no value"
    int64_t integer = 0;
    std::string text;
    std::vector<std::string> items;
};

class RedisClient
{
public:
    RedisClient(std::string host, int port);
    ~RedisClient();
    RedisClient(const RedisClient&) = delete;
    RedisClient& operator=(const RedisClient&) = delete;

    // Parses "host:port"; false when it is not of that form.
    static bool parseAddress(const std::string& address, std::string& host, int& port);

    RedisReply command(const std::vector<std::string>& args);
    // Several commands in one round trip, their replies in order.
    std::vector<RedisReply> pipeline(const std::vector<std::vector<std::string>>& commands);
    bool ping() { return command({"PING"}).ok; }

    // A lock of one key for at most ttlMs, waited for up to waitMs; the owner text to unlock with, or
    // empty when it could not be had.
    std::string lock(const std::string& key, int64_t ttlMs, int64_t waitMs);
    void unlock(const std::string& key, const std::string& owner);

    const std::string& host() const { return _host; }
    int port() const { return _port; }
    // A new connection of its own (the caller frees it with redisFree); null when none can be made.
    redisContext* connect(int timeoutMs) const;

private:
    redisContext* acquire();
    void release(redisContext* context);

    std::string _host;
    int _port;
    std::mutex _mutex;
    std::vector<redisContext*> _idle;
};
}  // namespace duel
