/*
 * Formats a line into a fixed buffer and hands it to the installed sink or standard error, with
 * one mutex guarding both the output and sink swaps.
 */
#include "server/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace duel
{
namespace
{
std::mutex& logMutex()
{
    static std::mutex mutex;
    return mutex;
}

LogSink& currentSink()
{
    static LogSink sink;
    return sink;
}
}  // namespace

void log(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    std::lock_guard<std::mutex> lock(logMutex());
    // The sink runs under the lock, so it must not call log itself: the mutex is not recursive.
    if (currentSink())
        currentSink()(buffer);
    else
        std::fprintf(stderr, "duel_server: %s\n", buffer);
}

LogSink setLogSink(LogSink sink)
{
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}
}  // namespace duel
