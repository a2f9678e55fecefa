#pragma once
// A transport that answers from a table without any network, for tests of callers and offline
// runs. It remembers every request it saw. By default it answers at once (inside send(); the
// callback still waits for the next frame); setImmediate(false) makes it answer on worker threads.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpTransport.h"

namespace engine
{

class FakeHttpTransport : public HttpTransport
{
public:
    // A copy of what a request carried.
    struct Received
    {
        std::string url;
        HttpRequest::Type type = HttpRequest::Type::GET;
        std::string data;
        std::vector<std::string> headers;
        std::string tag;
    };
    using Handler = std::function<HttpResult(const Received& request)>;

    // Every request to exactly this URL gets the result.
    void respond(const std::string& url, HttpResult result);
    void respond(const std::string& url, long status, std::string body)
    {
        respond(url, HttpResult::answer(status, std::move(body)));
    }
    // Answers the URLs without a fixed result; without a handler they fail with "no answer for <url>".
    // With setImmediate(false) it runs on worker threads.
    void setHandler(Handler handler);
    void setImmediate(bool immediate) { _immediate = immediate; }

    std::vector<Received> received() const;
    size_t receivedCount() const;
    void clearReceived();

    HttpResult perform(const HttpRequest& request, const HttpTimeouts& timeouts,
                       const std::atomic<bool>& cancel) override;
    bool answersImmediately() const override { return _immediate; }

private:
    mutable std::mutex _mutex;
    std::map<std::string, HttpResult> _answers;
    Handler _handler;
    std::vector<Received> _received;
    std::atomic<bool> _immediate{true};
};

}  // namespace engine
