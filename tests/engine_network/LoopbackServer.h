#pragma once
// An HTTP server on 127.0.0.1 (ephemeral port) running in the test process, plus helpers to wait for
// what the client threads do.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib
{
class Server;
}

namespace td::test
{

class LoopbackServer
{
public:
    LoopbackServer();
    // Stops the server and waits for its handlers.
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Register handlers before start().
    httplib::Server& server() { return *_server; }
    void start();
    std::string url(const std::string& path) const;
    int port() const { return _port; }

private:
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
};

// A loopback port nothing listens on (bound once, then closed).
int unusedPort();

// Polls `done` every millisecond for up to `limit`; true once it holds. A safety bound, not a timing check.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace td::test
