/*
 * Hands functions over through a mutex-guarded queue that is swapped out before it runs, so a
 * running function can call push_back without deadlock.
 */
#include "ml/MainThreadFunc.h"

#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"

void MainThreadFunc::push_back(Function function)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _queue.push_back(std::move(function));
}

void MainThreadFunc::onCreate()
{
    _mainThread = std::this_thread::get_id();
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { update(dt); }, this, 0.f,
                                                               false, kScheduleKey);
}

void MainThreadFunc::update(float)
{
    // A function that queues itself again runs 16 times in this frame; its 17th run waits for the
    // next.
    for (int round = 0; round < kMaxRoundsPerFrame; ++round)
    {
        std::vector<Function> functions;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            functions.swap(_queue);
        }
        if (functions.empty())
            return;
        for (Function& function : functions)
        {
            if (function)
                function();
        }
    }
}
