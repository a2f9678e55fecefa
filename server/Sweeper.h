#pragma once
// Runs the service's expiry about once a second on its own thread, until stopped.
#include <condition_variable>
#include <mutex>
#include <thread>

namespace duel
{
class DuelService;

class Sweeper
{
public:
    explicit Sweeper(DuelService& service);
    ~Sweeper();  // stops

    void stop();

private:
    void loop();

    DuelService& _service;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    std::thread _thread;
};
}  // namespace duel
