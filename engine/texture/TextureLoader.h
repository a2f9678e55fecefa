#pragma once
// The background image loader: one worker thread that reads and decodes image files by full path.
// Results wait in a locked queue until the main thread takes them; nothing engine-side (Ref objects,
// FileUtils) is touched off the main thread.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/texture/Image.h"

namespace engine
{

class TextureLoader
{
public:
    struct Result
    {
        std::string fullPath;
        Image image;
        // False when the file was unreadable or no image.
        bool ok = false;
        bool fileRead = false;
    };

    TextureLoader() = default;
    // Stops the worker after the file it is on; queued files are dropped.
    ~TextureLoader();
    TextureLoader(const TextureLoader&) = delete;
    TextureLoader& operator=(const TextureLoader&) = delete;

    // `decode` false reads only the header.
    void enqueue(const std::string& fullPath, bool decode);
    // The results finished so far, oldest first.
    std::vector<Result> takeResults();
    // Blocks until every queued file has a result.
    void waitUntilIdle();
    bool isIdle() const;

private:
    struct Job
    {
        std::string fullPath;
        bool decode = false;
    };
    void run();

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _jobs;
    std::vector<Result> _results;
    int _busy = 0;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace engine
