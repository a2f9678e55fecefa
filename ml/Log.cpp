/*
 * Writes text to two places: a log file that is opened and closed on each call, and the engine
 * log, filtered through a set of the texts already written.
 */
#include "ml/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

void fileLog(const std::string& text)
{
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "log.txt";
    FILE* file = std::fopen(path.c_str(), "a");
    if (!file)
        return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

void log_once(const char* format, ...)
{
    // Messages longer than the buffer are cut; the memory of texts lives for the whole run.
    static std::unordered_set<std::string> written;
    char buffer[16382];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
        return;
    // vsnprintf returns the full length wanted, so a 20000-character message is clamped to the
    // 16381 characters the buffer holds.
    std::string text(buffer, std::min<size_t>(n, sizeof buffer - 1));
    if (!written.insert(text).second)
        return;
    engine::logLine(text);
}
