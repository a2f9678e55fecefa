#pragma once
// The HTTP transport of the duel service: POST requests on the protocol's paths, every answer HTTP 200 with
// the service's JSON (the client takes any other status as a lost connection). Bodies are read up to the
// size cap and no further.
#include <memory>
#include <string>

namespace duel
{
class DuelService;

class HttpFront
{
public:
    HttpFront(DuelService& service, int threads);
    ~HttpFront();

    // Binds the address; returns the port (the one chosen for port 0) or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); false when serving could not go on.
    bool run();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};
}  // namespace duel
