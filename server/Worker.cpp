/*
 * post() queues a job under the mutex and wakes one thread; the threads take jobs from the front
 * and run them with the mutex released.
 */
#include "server/Worker.h"

namespace duel
{
Worker::Worker(int threads)
{
    for (int i = 0; i < threads; ++i)
        _threads.emplace_back([this] { loop(); });
}

Worker::~Worker()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    for (std::thread& thread : _threads)
        thread.join();
}

void Worker::post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

size_t Worker::backlog()
{
    std::lock_guard<std::mutex> lock(_mutex);
    // A running job has already left the queue, so _running accounts for it.
    return _jobs.size() + _running;
}

void Worker::loop()
{
    std::unique_lock<std::mutex> lock(_mutex);
    while (true)
    {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        // An empty queue here means stopping. While jobs remain they are still run, so the
        // destructor's join waits until the queue is drained.
        if (_jobs.empty())
            return;
        std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        ++_running;
        lock.unlock();
        job();
        lock.lock();
        --_running;
    }
}
}  // namespace duel
