/*
 * Records each request, then answers with the fixed result for its URL, else through the handler,
 * else with a failure. One mutex guards the answers, the handler and the record, as perform() may
 * run on several threads.
 */
#include "engine/network/FakeHttpTransport.h"

namespace engine
{

void FakeHttpTransport::respond(const std::string& url, HttpResult result)
{
    std::lock_guard lock(_mutex);
    _answers[url] = std::move(result);
}

void FakeHttpTransport::setHandler(Handler handler)
{
    std::lock_guard lock(_mutex);
    _handler = std::move(handler);
}

std::vector<FakeHttpTransport::Received> FakeHttpTransport::received() const
{
    std::lock_guard lock(_mutex);
    return _received;
}

size_t FakeHttpTransport::receivedCount() const
{
    std::lock_guard lock(_mutex);
    return _received.size();
}

void FakeHttpTransport::clearReceived()
{
    std::lock_guard lock(_mutex);
    _received.clear();
}

HttpResult FakeHttpTransport::perform(const HttpRequest& request, const HttpTimeouts& timeouts,
                                      const std::atomic<bool>& cancel)
{
    Received copy{request.getUrl(), request.getRequestType(), request.getRequestData(), request.getHeaders(),
                  request.getTag()};
    Handler handler;
    {
        std::lock_guard lock(_mutex);
        _received.push_back(copy);
        auto fixed = _answers.find(copy.url);
        // A fixed result goes before the handler and is returned as a copy, so it serves later
        // requests too.
        if (fixed != _answers.end())
            return fixed->second;
        // Copied under the lock, so setHandler() may replace the stored one while this one runs.
        handler = _handler;
    }
    // Outside the lock: a handler may block (to hold a request in flight) without stopping the others.
    if (handler)
        return handler(copy);
    return HttpResult::failure("no answer for " + copy.url);
}

}  // namespace engine
