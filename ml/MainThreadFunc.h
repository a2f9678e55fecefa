#pragma once
// Moves work from other threads onto the main thread: functions queued with push_back run in the
// next frame, in order. Every append takes the lock; update() takes the queue out under the lock and
// runs it unlocked, so queued functions may queue more (they run in the same frame).
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/node/Node.h"
#include "ml/Singlton.h"

class MainThreadFunc : public engine::Node, public Singlton<MainThreadFunc>
{
public:
    using Function = std::function<void()>;

    // A frame runs at most this many rounds of the queue; what is queued after the last round waits
    // for the next frame (a function that keeps queueing itself cannot hold up the frame).
    static constexpr int kMaxRoundsPerFrame = 16;
    static constexpr const char* kScheduleKey = "MainThreadFunc";

    MainThreadFunc() = default;

    // Any thread.
    void push_back(Function function);
    // Records the calling thread as the main thread and drains the queue every frame on the
    // director's scheduler (not paused, this node as target).
    void onCreate() override;
    void update(float dt) override;
    bool isMainThread() const { return std::this_thread::get_id() == _mainThread; }

private:
    std::mutex _mutex;
    std::vector<Function> _queue;
    std::thread::id _mainThread;
};
