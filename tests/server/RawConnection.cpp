/*
 * Opens a blocking TCP connection, then makes the socket non-blocking so a test can send and
 * collect bytes at its own pace. send() and pump() share _closed: once either sees the connection
 * end, both return false. Received bytes pile up in _received, from which status() reads the
 * answer's code.
 */
#include "tests/server/RawConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace duel::test
{
RawConnection::RawConnection(int port, const std::string& from)
{
    _fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (_fd < 0)
        return;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // The local port stays 0, so the system picks one; binding sets the address the server sees.
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (::bind(_fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        ::connect(_fd, reinterpret_cast<sockaddr*>(&server), sizeof(server)) != 0)
    {
        ::close(_fd);
        _fd = -1;
        return;
    }
    // Set after connect(), which would otherwise return before the connection is made and be taken
    // for a failure.
    fcntl(_fd, F_SETFL, fcntl(_fd, F_GETFL) | O_NONBLOCK);
}

RawConnection::~RawConnection()
{
    if (_fd >= 0)
        ::close(_fd);
}

bool RawConnection::send(std::string_view bytes)
{
    while (_fd >= 0 && !_closed && !bytes.empty())
    {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test process.
        ssize_t sent = ::send(_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EAGAIN)
            return true;
        if (sent <= 0)
            return !(_closed = true);
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return _fd >= 0 && !_closed;
}

bool RawConnection::pump()
{
    char buffer[4096];
    while (_fd >= 0 && !_closed)
    {
        ssize_t got = ::recv(_fd, buffer, sizeof(buffer), 0);
        if (got > 0)
            _received.append(buffer, static_cast<size_t>(got));
        else if (got < 0 && errno == EAGAIN)
            return true;
        else
            _closed = true;
    }
    return false;
}

int RawConnection::status() const
{
    // The prefix is 9 characters long, so "HTTP/1.1 404" is read from "404".
    if (_received.compare(0, 9, "HTTP/1.1 ") != 0)
        return 0;
    return std::atoi(_received.c_str() + 9);
}

long RawConnection::raiseFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    // Read back so that the result is the real limit even if raising it failed.
    getrlimit(RLIMIT_NOFILE, &limit);
    return static_cast<long>(limit.rlim_cur);
}
}  // namespace duel::test
