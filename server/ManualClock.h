#pragma once
#include <atomic>

#include "server/Clock.h"

namespace duel
{
// A clock that moves only when told: for deterministic expiry.
class ManualClock : public Clock
{
public:
    explicit ManualClock(int64_t startMs = 1000) : _now(startMs) {}
    int64_t nowMs() const override { return _now.load(); }
    void advance(int64_t ms) { _now += ms; }

private:
    std::atomic<int64_t> _now;
};
}  // namespace duel
