#pragma once
#include "server/Clock.h"

namespace duel
{
// Milliseconds since 1970: the same time base in every server process, and across restarts.
class WallClock : public Clock
{
public:
    int64_t nowMs() const override;
};
}  // namespace duel
