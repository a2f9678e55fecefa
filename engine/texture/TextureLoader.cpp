/*
 * A single worker thread, started by the first enqueue, takes jobs in order, reads and decodes
 * each file with the lock released, and appends a Result for takeResults to hand over. One mutex
 * guards the jobs, the results, the busy count and the stop flag.
 */
#include "engine/texture/TextureLoader.h"

#include <utility>

namespace engine
{

TextureLoader::~TextureLoader()
{
    {
        std::lock_guard lock(_mutex);
        // Set under the lock, so the worker cannot miss it between testing its wait condition and
        // going to sleep.
        _stopping = true;
        _jobs.clear();
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

void TextureLoader::enqueue(const std::string& fullPath, bool decode)
{
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(Job{fullPath, decode});
        if (!_thread.joinable())
            _thread = std::thread([this] { run(); });
    }
    _wake.notify_one();
}

std::vector<TextureLoader::Result> TextureLoader::takeResults()
{
    std::lock_guard lock(_mutex);
    return std::exchange(_results, {});
}

void TextureLoader::waitUntilIdle()
{
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && _busy == 0; });
}

bool TextureLoader::isIdle() const
{
    std::lock_guard lock(_mutex);
    return _jobs.empty() && _busy == 0;
}

void TextureLoader::run()
{
    std::unique_lock lock(_mutex);
    for (;;)
    {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_stopping)
            return;
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        ++_busy;
        // File work runs unlocked, so enqueue and takeResults need not wait for a slow read. The
        // raised _busy keeps waitUntilIdle blocked although the job has already left the queue.
        lock.unlock();

        Result result;
        result.fullPath = job.fullPath;
        std::vector<uint8_t> data = Image::readFile(job.fullPath);
        result.fileRead = !data.empty();
        if (result.fileRead)
            result.ok = job.decode ? result.image.initWithImageData(data.data(), data.size())
                                   : result.image.initWithHeader(data.data(), data.size());

        lock.lock();
        _results.push_back(std::move(result));
        --_busy;
        if (_jobs.empty() && _busy == 0)
            _idle.notify_all();
    }
}

}  // namespace engine
