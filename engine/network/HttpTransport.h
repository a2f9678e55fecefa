#pragma once
// How the HTTP client reaches a server: libcurl by default (CurlHttpTransport); tests and offline
// runs answer without the network (FakeHttpTransport).
#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace engine
{
class HttpRequest;

struct HttpTimeouts
{
    double connect = 10.0;  // seconds to establish the connection
    double total = 30.0;    // seconds for the whole exchange
};

// The outcome of one exchange as the transport saw it.
struct HttpResult
{
    bool transportOk = false;  // an answer arrived completely
    long status = 0;           // the HTTP status, 0 when no answer began
    std::string body;
    std::vector<std::string> headers;  // answer header lines without line ends
    std::string error;                 // why the exchange failed, empty otherwise

    static HttpResult answer(long status, std::string body)
    {
        HttpResult result;
        result.transportOk = true;
        result.status = status;
        result.body = std::move(body);
        return result;
    }
    static HttpResult failure(std::string error)
    {
        HttpResult result;
        result.error = std::move(error);
        return result;
    }
};

class HttpTransport
{
public:
    virtual ~HttpTransport() = default;
    // Makes one exchange. Called from worker threads, several at once, so it touches no engine state
    // (not even the log); it reads the request only. Should return soon after `cancel` turns true.
    virtual HttpResult perform(const HttpRequest& request, const HttpTimeouts& timeouts,
                               const std::atomic<bool>& cancel) = 0;
    // True when perform never blocks: the client then calls it on the main thread inside send(), and
    // the answer is still delivered at the next frame.
    virtual bool answersImmediately() const { return false; }
};

}  // namespace engine
