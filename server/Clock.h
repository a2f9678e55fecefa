#pragma once
// The time source of the server, in milliseconds. Expiry and result times read only this, so tests can step
// it.
#include <cstdint>

namespace duel
{
class Clock
{
public:
    virtual ~Clock() = default;
    virtual int64_t nowMs() const = 0;
};
}  // namespace duel
