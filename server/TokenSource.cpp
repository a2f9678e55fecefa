/*
 * Fills a 32-byte buffer from getrandom, then writes each byte as two hex digits.
 */
#include "server/TokenSource.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

namespace duel
{
std::string TokenSource::next()
{
    uint8_t bytes[32];
    size_t filled = 0;
    while (filled < sizeof(bytes))
    {
        ssize_t got = getrandom(bytes + filled, sizeof(bytes) - filled, 0);
        // A signal may interrupt the call before it delivers a byte; it is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return {};
        filled += static_cast<size_t>(got);
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token;
    for (uint8_t b : bytes)
    {
        // High half first: 0x3f becomes "3f".
        token += kDigits[b >> 4];
        token += kDigits[b & 0xF];
    }
    return token;
}
}  // namespace duel
