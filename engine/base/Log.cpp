/*
 * Formats a printf-style message into one string and hands it to logLine(), which passes it to the
 * installed sink or, without one, to standard error.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine
{

static LogSink& sink()
{
    static LogSink s;
    return s;
}

LogSink setLogSink(LogSink s)
{
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void logLine(const std::string& line)
{
    if (sink())
    {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void log(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(copy, args);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
    {
        va_end(copy);
        return;
    }
    // n leaves out the ending zero: 1023 characters fit, 1024 need the heap buffer.
    if (static_cast<size_t>(n) < sizeof buffer)
    {
        va_end(copy);
        logLine(std::string(buffer, n));
        return;
    }
    std::vector<char> big(n + 1);
    std::vsnprintf(big.data(), big.size(), format, copy);
    va_end(copy);
    logLine(std::string(big.data(), n));
}

}  // namespace engine
