/*
 * Swaps in a log sink that stores lines under a mutex, and puts the previous sink back on
 * destruction.
 */
#include "tests/server/ServerLogCapture.h"

namespace duel::test
{
ServerLogCapture::ServerLogCapture()
{
    _previous = setLogSink(
        [this](const std::string& line)
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _lines.push_back(line);
        });
}

ServerLogCapture::~ServerLogCapture()
{
    // The sink holds a pointer to this object, so it has to be replaced before the members go.
    setLogSink(std::move(_previous));
}

bool ServerLogCapture::contains(const std::string& text) const
{
    return count(text) > 0;
}

// Counts matching lines; a line holding the text twice counts once.
size_t ServerLogCapture::count(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(_mutex);
    size_t n = 0;
    for (const std::string& line : _lines)
        n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

std::vector<std::string> ServerLogCapture::lines() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines;
}
}  // namespace duel::test
