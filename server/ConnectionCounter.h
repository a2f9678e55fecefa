#pragma once
// Open connections in all and per address, and the bytes of request bodies being read: what the front
// admits is bounded by these.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/HttpLimits.h"

namespace duel
{
class ConnectionCounter
{
public:
    enum class Admission
    {
        admitted,
        tooManyFromAddress,
        tooMany,
    };

    explicit ConnectionCounter(const HttpLimits& limits) : _limits(limits) {}

    Admission open(const std::string& address);
    void close(const std::string& address);
    // Reserves room for a body of that many bytes; false when the budget is spent.
    bool reserveBody(size_t bytes);
    void releaseBody(size_t bytes);
    int64_t openCount();

private:
    const HttpLimits& _limits;
    std::mutex _mutex;
    std::unordered_map<std::string, int64_t> _byAddress;
    int64_t _open = 0;
    std::atomic<size_t> _bodyBytes{0};
};
}  // namespace duel
