#pragma once
// Answers that wait for news of their game: each is kept here with a timer instead of a blocked thread.
// A waiting answer goes out when a change of its game brings news, or when its time is up, whichever
// comes first, exactly once.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/Timers.h"

namespace duel
{
class NewsBoard
{
public:
    using Reply = std::function<void(std::string answer)>;
    // Looks at the game; returns the answer when there is news or when `final` (the time is up), else
    // nothing. It must call claim() before it takes anything out of the game, and give up when claim()
    // is false (another check answered already).
    using Check = std::function<std::optional<std::string>(bool final, const std::function<bool()>& claim)>;

    explicit NewsBoard(Timers* timers = nullptr) : _timers(timers) {}
    void setTimers(Timers* timers) { _timers = timers; }
    bool canWait() const { return _timers != nullptr; }

    // Waits up to ms (for ever without timers) for the check to answer.
    void wait(int64_t gameId, int64_t ms, Check check, Reply reply);
    // The game changed: every waiting check looks again.
    void wake(int64_t gameId);
    // Answers everything that waits, as if its time were up.
    void releaseAll();
    size_t waiting();

private:
    struct Waiter
    {
        int64_t gameId = 0;
        Check check;
        Reply reply;
        std::atomic<bool> done{false};
    };
    using WaiterPtr = std::shared_ptr<Waiter>;

    // Runs the check; true when the waiter is finished (answered here or elsewhere).
    bool look(const WaiterPtr& waiter, bool final);
    void expire(const WaiterPtr& waiter);
    void drop(const WaiterPtr& waiter);

    Timers* _timers;
    std::shared_mutex _mutex;
    std::unordered_map<int64_t, std::vector<WaiterPtr>> _byGame;
};
}  // namespace duel
