#pragma once
// New accounts per address within the last hour: a farm of accounts from one address is slowed down.
// Kept in this process (LocalAccountLimiter) or shared by several (RedisAccountLimiter).
#include <cstdint>
#include <string>

namespace duel
{
class AccountLimiter
{
public:
    static constexpr int64_t kWindowMs = 60 * 60 * 1000;

    virtual ~AccountLimiter() = default;
    // Whether the address may make another account now.
    virtual bool mayCreate(const std::string& address, int64_t nowMs) = 0;
    // An account was made from the address.
    virtual void created(const std::string& address, int64_t nowMs) = 0;
    virtual void expire(int64_t nowMs) {}
};
}  // namespace duel
