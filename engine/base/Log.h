#pragma once
// The engine log (debug console): printf-style lines to standard error, with a replaceable sink for tests.
#include <functional>
#include <string>

namespace engine
{
// Writes one line (a newline is added).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);

using LogSink = std::function<void(const std::string& line)>;
// Replaces where lines go; an empty sink restores standard error. Returns the previous sink.
LogSink setLogSink(LogSink sink);
}  // namespace engine
