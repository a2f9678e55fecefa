#pragma once
#include "server/Clock.h"

namespace duel
{
// The real monotonic clock.
class SteadyClock : public Clock
{
public:
    int64_t nowMs() const override;
};
}  // namespace duel
