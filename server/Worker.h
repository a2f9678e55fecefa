#pragma once
// Threads that run posted jobs in order of posting: the storage work is done here, away from the threads
// that answer board states.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace duel
{
class Worker
{
public:
    explicit Worker(int threads);
    ~Worker();  // runs what is queued, then stops

    void post(std::function<void()> job);
    // Jobs queued or running.
    size_t backlog();

private:
    void loop();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    size_t _running = 0;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};
}  // namespace duel
