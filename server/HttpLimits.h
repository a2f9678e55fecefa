#pragma once
// What the HTTP front allows a client: sizes, counts and times, all settings.
#include <cstddef>
#include <cstdint>

namespace duel
{
struct HttpLimits
{
    size_t maxHeaderBytes = 8 * 1024;  // request line and header fields together
    size_t maxHeaderCount = 32;
    size_t maxBodyBytes = 256 * 1024;
    int64_t headerTimeoutMs = 5000;    // from the first byte (or the connection) to the end of the header
    int64_t bodyTimeoutMs = 10000;     // from the end of the header to the end of the body
    int64_t idleTimeoutMs = 30000;     // a kept-alive connection with no request
    int64_t writeTimeoutMs = 10000;    // an answer the client does not take
    int64_t serveTimeoutMs = 30000;    // an answer the service never gives (a fault): the connection closes
    int64_t connectionsPerAddress = 256;
    int64_t maxConnections = 30000;
    size_t bodyBytesInFlight = 64 * 1024 * 1024;  // declared bodies being read, all connections together
};
}  // namespace duel
