#pragma once
// The server log: printf-style lines to standard error, safe from any thread, with a replaceable sink for
// tests.
#include <functional>
#include <string>

namespace duel
{
// Writes one line (a newline is added).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Replaces where lines go; an empty sink restores standard error. Returns the previous sink.
LogSink setLogSink(LogSink sink);
}  // namespace duel
