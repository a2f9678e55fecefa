#pragma once
// Captures the server log while alive (and keeps it off standard error).
#include <mutex>
#include <string>
#include <vector>

#include "server/Log.h"

namespace duel::test
{
class ServerLogCapture
{
public:
    ServerLogCapture();
    ~ServerLogCapture();
    bool contains(const std::string& text) const;
    size_t count(const std::string& text) const;
    std::vector<std::string> lines() const;

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    LogSink _previous;
};
}  // namespace duel::test
