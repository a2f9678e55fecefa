/*
 * Limits new accounts per address by keeping the times of recent creations and counting those
 * inside a sliding window. mayCreate() only asks; a creation counts once created() records it.
 */
#include "server/LocalAccountLimiter.h"

namespace duel
{
void LocalAccountLimiter::forgetOld(std::deque<int64_t>& times, int64_t nowMs) const
{
    // Stops at the first recent time, so times must be added oldest first. One exactly kWindowMs
    // old is dropped.
    while (!times.empty() && nowMs - times.front() >= kWindowMs)
        times.pop_front();
}

bool LocalAccountLimiter::mayCreate(const std::string& address, int64_t nowMs)
{
    if (_perHour <= 0)
        return true;
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _createdAt.find(address);
    if (it == _createdAt.end())
        return true;
    forgetOld(it->second, nowMs);
    // With a limit of 20, the 20th is allowed and the 21st is not.
    return static_cast<int64_t>(it->second.size()) < _perHour;
}

void LocalAccountLimiter::created(const std::string& address, int64_t nowMs)
{
    if (_perHour <= 0)
        return;
    std::lock_guard<std::mutex> lock(_mutex);
    _createdAt[address].push_back(nowMs);
}

void LocalAccountLimiter::expire(int64_t nowMs)
{
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto it = _createdAt.begin(); it != _createdAt.end();)
    {
        forgetOld(it->second, nowMs);
        it = it->second.empty() ? _createdAt.erase(it) : std::next(it);
    }
}
}  // namespace duel
