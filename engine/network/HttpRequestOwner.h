#pragma once
// The requests of one owner (a screen): sent through it, they end with it, without their callbacks.
// Its handle is never given twice, so a request can never reach an owner made later at the same place.
#include <cstddef>
#include <cstdint>

namespace engine
{
class HttpRequest;

class HttpRequestOwner
{
public:
    HttpRequestOwner();
    // Cancels what is still open.
    ~HttpRequestOwner();
    HttpRequestOwner(const HttpRequestOwner&) = delete;
    HttpRequestOwner& operator=(const HttpRequestOwner&) = delete;

    // Sends through the HTTP client for this owner.
    void send(HttpRequest* request);
    // Ends the requests sent so far that have not been delivered (HttpClient::cancel); how many.
    size_t cancelAll();
    uint64_t handle() const { return _handle; }

private:
    uint64_t _handle;
};

}  // namespace engine
