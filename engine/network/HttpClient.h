#pragma once
// Asynchronous HTTP for the whole program. send() returns at once; a small pool of worker threads
// makes the exchanges (several at once) through the transport, and every request is completed
// exactly once on the main thread: its callback runs from a per-frame update on the director's
// scheduler (scheduled again by send() when the director was reset).
//
// destroyInstance() cancels the exchanges in flight, waits for the workers and drops every answer
// not yet delivered: no callback runs after it (the log names how many were dropped).
//
// A request may be sent for an owner (a screen, through its HttpRequestOwner); cancel(owner) ends the
// owner's requests the same way, without their callbacks, while the others go on.
#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/network/HttpTransport.h"

namespace engine
{
class HttpRequest;

class HttpClient
{
public:
    static constexpr int kWorkers = 4;

    static HttpClient* getInstance();
    static void destroyInstance();
    // Whether getInstance() would find a client rather than make one.
    static bool hasInstance();

    // Queues the request; its callback gets the answer on a later frame. The request is retained
    // until then and must not be in flight already. `owner`: the handle of an HttpRequestOwner, or 0.
    void send(HttpRequest* request, uint64_t owner = 0);
    // Ends the owner's requests not yet delivered: waiting ones are dropped, exchanges in progress told
    // to stop and their answers dropped; no callback of them runs. The number of requests ended.
    size_t cancel(uint64_t owner);

    // Seconds to establish a connection (default 10).
    void setTimeoutForConnect(double seconds);
    double getTimeoutForConnect() const { return _timeouts.connect; }
    // Seconds for a whole exchange, connection included (default 30).
    void setTimeoutForRead(double seconds);
    double getTimeoutForRead() const { return _timeouts.total; }

    // Used for the requests sent afterwards; null restores libcurl.
    void setTransport(std::shared_ptr<HttpTransport> transport);
    std::shared_ptr<HttpTransport> getTransport();

    // Requests sent and not yet delivered.
    size_t getPendingCount() const { return _pending; }
    // Answers waiting for the next frame.
    size_t getReadyCount() const;

    // Runs the callbacks of the finished exchanges; the scheduler calls it every frame.
    void dispatchResponses();

private:
    struct Job;
    HttpClient();
    ~HttpClient();
    void startWorkers();
    void work();
    void finish(std::unique_ptr<Job> job);
    static void ensureDispatching();
    // Gives the request back to its sender without an answer (main thread).
    void drop(Job& job);

    std::shared_ptr<HttpTransport> _transport;
    HttpTimeouts _timeouts;
    size_t _pending = 0;
    int _dispatching = 0;

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::unique_ptr<Job>> _queue;  // waiting for a worker
    std::vector<Job*> _working;               // with a worker
    std::vector<std::unique_ptr<Job>> _done;  // waiting for the main thread
    std::vector<std::unique_ptr<Job>>* _delivering = nullptr;  // being delivered now (main thread)
    bool _stopping = false;
    std::vector<std::thread> _workers;
};

}  // namespace engine
