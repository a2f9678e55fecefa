/*
 * Declares an in-memory account limiter whose counts are lost when the process ends; one mutex
 * guards the map, so its methods may be called from several threads.
 */
#pragma once
#include <deque>
#include <mutex>
#include <unordered_map>

#include "server/AccountLimiter.h"

namespace duel
{
// The limiter of one process; perHour 0 means no limit.
class LocalAccountLimiter : public AccountLimiter
{
public:
    explicit LocalAccountLimiter(int64_t perHour) : _perHour(perHour) {}

    bool mayCreate(const std::string& address, int64_t nowMs) override;
    void created(const std::string& address, int64_t nowMs) override;
    void expire(int64_t nowMs) override;

private:
    // The caller must hold _mutex.
    void forgetOld(std::deque<int64_t>& times, int64_t nowMs) const;

    int64_t _perHour;
    std::mutex _mutex;
    std::unordered_map<std::string, std::deque<int64_t>> _createdAt;
};
}  // namespace duel
