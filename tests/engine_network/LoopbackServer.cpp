/*
 * Runs an httplib server on a thread of its own, so that tests can talk to it over loopback.
 * start() binds a port chosen by the system, listens on the thread and returns once the server
 * runs; url() builds addresses from that port, and the destructor stops the server before it joins
 * the thread.
 */
#include "tests/engine_network/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

namespace td::test
{

LoopbackServer::LoopbackServer() : _server(std::make_unique<httplib::Server>()) {}

LoopbackServer::~LoopbackServer()
{
    // Not joinable when start() was never called or failed at the bind: there is then no thread to
    // wait for.
    if (_thread.joinable())
    {
        _server->stop();
        _thread.join();
    }
}

void LoopbackServer::start()
{
    _port = _server->bind_to_any_port("127.0.0.1");
    ASSERT_GT(_port, 0);
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // A stop() before the server runs is ignored by the library, and the join would then wait for ever:
    // the server is only handed out once it runs.
    ASSERT_TRUE(waitFor([this] { return _server->is_running(); }));
}

std::string LoopbackServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

int unusedPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname() below reads back which one.
    address.sin_port = 0;
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done())
    {
        // The deadline is looked at only after done() has failed, so a condition that already
        // holds gives true even with a limit of 0.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace td::test
