/*
 * Sends requests through a transport and delivers the answers to their callbacks from a per-frame
 * update. send() wraps a request in a Job that passes from _queue through _working to _done;
 * refused requests and immediate answers go straight to _done. dispatchResponses() empties _done
 * and runs the callbacks, so none runs inside send(). cancel() catches an owner's jobs at
 * whichever stage they are. _mutex guards these lists and _stopping, while _pending, _dispatching
 * and _delivering are used on the main thread without it.
 */
#include "engine/network/HttpClient.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Shutdown.h"
#include "engine/network/CurlHttpTransport.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/scheduler/Scheduler.h"

namespace engine
{

// Jobs are made and destroyed on the main thread only, so the request's count is never touched by a
// worker.
struct HttpClient::Job
{
    HttpRequest* request = nullptr;  // retained by send(), released after delivery or when dropped
    uint64_t owner = 0;
    std::shared_ptr<HttpTransport> transport;
    HttpTimeouts timeouts;
    HttpResult result;
    std::atomic<bool> stop{false};  // read by the transport
    bool cancelled = false;         // main thread: dropped instead of delivered
};

static HttpClient* s_instance = nullptr;
// Only its address matters: it is the key of the scheduled update, which thus does not depend on a
// client object.
static const SchedulerTarget s_dispatchTarget;

HttpClient* HttpClient::getInstance()
{
    // Once shutdown has closed no client is made, so the result can be null.
    if (!s_instance && !Shutdown::isClosed())
    {
        s_instance = new HttpClient();
        Shutdown::add(&s_instance, destroyInstance);
    }
    return s_instance;
}

bool HttpClient::hasInstance()
{
    return s_instance != nullptr;
}

void HttpClient::destroyInstance()
{
    if (!s_instance)
        return;
    // Answers are being delivered right now: the callback must not pull the client away.
    TD_ASSERT(s_instance->_dispatching == 0);
    delete s_instance;
    s_instance = nullptr;
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        // Asks running exchanges to end early, so that the joins below need not wait for their
        // timeouts.
        for (Job* job : _working)
            job->stop = true;
    }
    _wake.notify_all();
    // A worker in an exchange still passes its job to finish(), so after the joins the remaining
    // jobs are in _queue or _done and need no lock.
    for (auto& worker : _workers)
        worker.join();
    size_t dropped = 0;
    for (auto& job : _queue)
        dropped += !job->cancelled;
    for (auto& job : _done)
        dropped += !job->cancelled;
    for (auto& job : _queue)
        drop(*job);
    for (auto& job : _done)
        drop(*job);
    if (dropped > 0)
        log("HttpClient: dropped %zu unanswered requests", dropped);
}

// A reason to refuse the request before any transport sees it, or "".
static std::string checkRequest(const HttpRequest& request)
{
    auto hasControl = [](const std::string& text)
    {
        // As unsigned char, bytes from 0x80 up, as in UTF-8 text, do not turn negative and count
        // as below 0x20.
        for (unsigned char c : text)
            if (c < 0x20 || c == 0x7F)
                return true;
        return false;
    };
    if (request.getUrl().empty())
        return "empty URL";
    if (hasControl(request.getUrl()))
        return "control character in the URL";
    for (const auto& header : request.getHeaders())
        if (hasControl(header))
            return "control character in a header";
    return "";
}

void HttpClient::send(HttpRequest* request, uint64_t owner)
{
    TD_ASSERT(request != nullptr);
    TD_ASSERT(!request->isInFlight());
    request->retain();
    request->_inFlight = true;
    ++_pending;
    auto job = std::make_unique<Job>();
    job->request = request;
    job->owner = owner;
    // The job shares ownership of the transport and copies the timeouts, so later setters affect
    // only later requests.
    job->transport = getTransport();
    job->timeouts = _timeouts;
    ensureDispatching();
    std::string problem = checkRequest(*request);
    if (!problem.empty())
    {
        // A refusal also travels through _done, so the caller learns of it by callback like any
        // other failure.
        job->result = HttpResult::failure(problem);
        finish(std::move(job));
        return;
    }
    if (job->transport->answersImmediately())
    {
        job->result = job->transport->perform(*request, job->timeouts, job->stop);
        finish(std::move(job));
        return;
    }
    startWorkers();
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(job));
    }
    _wake.notify_one();
}

void HttpClient::setTimeoutForConnect(double seconds)
{
    TD_ASSERT(seconds > 0.0);
    _timeouts.connect = seconds;
}

void HttpClient::setTimeoutForRead(double seconds)
{
    TD_ASSERT(seconds > 0.0);
    _timeouts.total = seconds;
}

void HttpClient::setTransport(std::shared_ptr<HttpTransport> transport)
{
    _transport = std::move(transport);
}

std::shared_ptr<HttpTransport> HttpClient::getTransport()
{
    if (!_transport)
        _transport = std::make_shared<CurlHttpTransport>();
    return _transport;
}

size_t HttpClient::getReadyCount() const
{
    std::lock_guard lock(_mutex);
    return _done.size();
}

void HttpClient::startWorkers()
{
    // The threads start with the first queued request and stay until the destructor.
    if (!_workers.empty())
        return;
    for (int i = 0; i < kWorkers; ++i)
        _workers.emplace_back([this] { work(); });
}

void HttpClient::work()
{
    for (;;)
    {
        std::unique_ptr<Job> job;
        {
            std::unique_lock lock(_mutex);
            // The condition handles spurious wake-ups and jobs queued before this worker began to
            // wait.
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            // Stopping wins over waiting work; jobs still queued are dropped by the destructor.
            if (_stopping)
                return;
            job = std::move(_queue.front());
            _queue.pop_front();
            // Done under the same lock as the removal from _queue, so cancel() cannot miss the job
            // between the two lists.
            _working.push_back(job.get());
        }
        job->result = job->transport->perform(*job->request, job->timeouts, job->stop);
        finish(std::move(job));
    }
}

void HttpClient::finish(std::unique_ptr<Job> job)
{
    std::lock_guard lock(_mutex);
    // Finds nothing for jobs that come straight from send(), which were not in _working.
    std::erase(_working, job.get());
    _done.push_back(std::move(job));
}

// Ends a job without a callback and gives back the reference taken by send(). A cancelled job has
// already left _pending, so it is not subtracted twice.
void HttpClient::drop(Job& job)
{
    if (!job.cancelled)
        --_pending;
    job.request->_inFlight = false;
    job.request->release();
    job.request = nullptr;
}

// Moves the owner's jobs out of `from` into `to`.
template <class Jobs, class Taken>
static void takeOwned(Jobs& from, uint64_t owner, Taken& to)
{
    for (auto it = from.begin(); it != from.end();)
    {
        // Cancelled jobs stay behind: they are counted already, and dispatchResponses() or the
        // destructor drops them.
        if ((*it)->owner == owner && !(*it)->cancelled)
        {
            to.push_back(std::move(*it));
            it = from.erase(it);
        }
        else
            ++it;
    }
}

size_t HttpClient::cancel(uint64_t owner)
{
    // Jobs sent with owner 0 cannot be cancelled through this call.
    if (owner == 0)
        return 0;
    std::vector<std::unique_ptr<Job>> ended;
    size_t stopped = 0;
    // A worker may still read the request: it stays in flight until its exchange returns and is dropped then.
    auto stop = [owner, &stopped, this](Job& job)
    {
        // In a delivery in progress, a null request marks a job whose turn has come or passed.
        if (job.owner != owner || job.cancelled || !job.request)
            return;
        job.cancelled = true;
        job.stop = true;
        --_pending;
        ++stopped;
    };
    {
        std::lock_guard lock(_mutex);
        takeOwned(_queue, owner, ended);
        takeOwned(_done, owner, ended);
        for (Job* job : _working)
            stop(*job);
    }
    // Answers of the delivery in progress that have not had their turn yet.
    if (_delivering)
        for (auto& job : *_delivering)
            stop(*job);
    for (auto& job : ended)
        drop(*job);
    // Example: two queued jobs and one running give 2 + 1 = 3, and _pending falls by 3, twice in
    // drop() and once in stop.
    return ended.size() + stopped;
}

void HttpClient::ensureDispatching()
{
    Director* director = Director::getInstance();
    if (!director)
        return;
    Scheduler* scheduler = director->getScheduler();
    if (scheduler->isUpdateScheduled(&s_dispatchTarget))
        return;
    // The update outlives nothing: it finds the client, if any, at each frame.
    scheduler->scheduleUpdate(
        [](float)
        {
            if (s_instance)
                s_instance->dispatchResponses();
        },
        &s_dispatchTarget, 0, false);
}

void HttpClient::dispatchResponses()
{
    std::vector<std::unique_ptr<Job>> done;
    {
        std::lock_guard lock(_mutex);
        // After the swap the callbacks run without the lock and may call send() or cancel();
        // answers finished meanwhile wait for the next dispatch.
        done.swap(_done);
    }
    ++_dispatching;
    _delivering = &done;
    for (auto& job : done)
    {
        if (job->cancelled)
        {
            drop(*job);
            continue;
        }
        HttpRequest* request = job->request;
        // The job gives up the request before the callback runs, so cancel() skips it and the
        // callback may send the request again.
        job->request = nullptr;
        request->_inFlight = false;
        --_pending;
        RefPtr<HttpResponse> response = HttpResponse::create(request, std::move(job->result));
        if (!response->isSucceed())
            log("HttpClient: request [%s] %s failed: %s", request->getTag().c_str(),
                request->getUrl().c_str(), response->getErrorBuffer().c_str());
        // A copy: the callback may give the request a new one and send it again.
        HttpRequest::Callback callback = request->getResponseCallback();
        if (callback)
            callback(this, response.get());
        // The reference from send() is held until here, so the request outlives its own callback.
        request->release();
    }
    _delivering = nullptr;
    --_dispatching;
}

}  // namespace engine
