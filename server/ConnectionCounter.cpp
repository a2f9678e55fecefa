/*
 * Admits connections against a total and a per-address limit, both under one mutex, and body bytes
 * against an atomic budget. Each admitted open needs one close, and each successful reserveBody
 * one releaseBody.
 */
#include "server/ConnectionCounter.h"

namespace duel
{
ConnectionCounter::Admission ConnectionCounter::open(const std::string& address)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (_open >= _limits.maxConnections)
        return Admission::tooMany;
    int64_t& mine = _byAddress[address];
    if (mine >= _limits.connectionsPerAddress)
        return Admission::tooManyFromAddress;
    ++mine;
    ++_open;
    return Admission::admitted;
}

void ConnectionCounter::close(const std::string& address)
{
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _byAddress.find(address);
    // Dropping the entry at zero keeps the map from growing with addresses that have left.
    if (it != _byAddress.end() && --it->second <= 0)
        _byAddress.erase(it);
    --_open;
}

bool ConnectionCounter::reserveBody(size_t bytes)
{
    size_t now = _bodyBytes.load();
    do
    {
        // A failed exchange reloads now, so the limit is checked again against the newer total.
        if (now + bytes > _limits.bodyBytesInFlight)
            return false;
    } while (!_bodyBytes.compare_exchange_weak(now, now + bytes));
    return true;
}

void ConnectionCounter::releaseBody(size_t bytes)
{
    _bodyBytes -= bytes;
}

int64_t ConnectionCounter::openCount()
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _open;
}
}  // namespace duel
