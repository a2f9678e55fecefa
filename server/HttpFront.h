#pragma once
// The HTTP transport of the duel service: an event-driven front on a few I/O threads. POST requests on the
// protocol's paths are answered HTTP 200 with the service's JSON (the client takes any other status as a
// lost connection); answers that wait for news wait as timers, not as blocked threads. Everything a client
// controls is bounded by the limits.
#include <memory>
#include <string>

#include "server/HttpLimits.h"
#include "server/Timers.h"

namespace duel
{
class DuelService;

class HttpFront : public Timers
{
public:
    HttpFront(DuelService& service, const HttpLimits& limits, int threads);
    ~HttpFront() override;

    // Binds the address; returns the port (the one chosen for port 0) or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when serving could not go on.
    bool run();
    // Ends run(); safe from any thread and before run() started.
    void stop();
    void after(int64_t ms, std::function<void()> fn) override;
    int64_t openConnections();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};
}  // namespace duel
