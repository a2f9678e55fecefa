#pragma once
// A plain TCP connection to the test server from a chosen loopback address, for requests no HTTP library
// would send: slow, malformed or oversized ones. Non-blocking; what arrives is collected by pump().
#include <string>
#include <string_view>

namespace duel::test
{
class RawConnection
{
public:
    RawConnection(int port, const std::string& from = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return _fd >= 0; }
    // Sends what the socket takes now; false once the connection is gone.
    bool send(std::string_view bytes);
    // Reads what has arrived; true while the server keeps the connection open.
    bool pump();
    bool closed() const { return _closed; }
    const std::string& received() const { return _received; }
    // The status of the answer received, 0 before one.
    int status() const;

    // Raises this process's open-file limit to the hard limit; returns the limit now in force.
    static long raiseFileLimit();

private:
    int _fd = -1;
    bool _closed = false;
    std::string _received;
};
}  // namespace duel::test
