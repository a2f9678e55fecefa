#pragma once
// One-shot timers for answers that wait: the HTTP front runs them on its I/O threads.
#include <cstdint>
#include <functional>

namespace duel
{
class Timers
{
public:
    virtual ~Timers() = default;
    // Calls fn once, about ms milliseconds from now, on some other thread.
    virtual void after(int64_t ms, std::function<void()> fn) = 0;
};
}  // namespace duel
