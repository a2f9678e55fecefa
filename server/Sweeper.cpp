/*
 * The constructor starts a thread that sweeps the service after each one-second wait; stop() sets
 * the flag, wakes that wait and joins.
 */
#include "server/Sweeper.h"

#include <chrono>

#include "server/DuelService.h"

namespace duel
{
Sweeper::Sweeper(DuelService& service) : _service(service), _thread([this] { loop(); }) {}

Sweeper::~Sweeper()
{
    stop();
}

void Sweeper::stop()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

void Sweeper::loop()
{
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_wake.wait_for(lock, std::chrono::seconds(1), [this] { return _stopping; }))
    {
        // The mutex is free during the sweep, so stop() can set its flag meanwhile and the next
        // wait returns at once.
        lock.unlock();
        _service.sweep();
        lock.lock();
    }
}
}  // namespace duel
