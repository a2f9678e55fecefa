/*
 * Formats a battle result as a line of text or as a JSON object. The full text line is the stable
 * line with the wall-clock time inserted, so the two cannot drift apart in their other fields.
 */
#include "tools/simulate/RunResult.h"

#include <cinttypes>
#include <cstdio>

namespace
{

std::string hex(uint64_t value)
{
    // Sixteen digits and the terminator: 255 becomes 00000000000000ff, so each hash has the same
    // width.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

}  // namespace

const char* RunResult::outcomeWord(Outcome outcome)
{
    switch (outcome)
    {
    case Outcome::won:
        return "won";
    case Outcome::lost:
        return "lost";
    case Outcome::unfinished:
        return "unfinished";
    case Outcome::failed:
        return "failed";
    }
    // Reached only for a value outside the enumeration, which then reads as a failure.
    return "failed";
}

std::string RunResult::stableLine() const
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "seed=%" PRId64 " result=%s stars=%d lives=%d waves=%d earned=%d spent=%d kills=%d built=%d "
                  "upgraded=%d battle=%.1fs",
                  seed, outcomeWord(outcome), stars, lives, waves, earned, spent, kills, built, upgraded,
                  battleSeconds);
    return std::string(text) + " hash=" + hex(hash);
}

std::string RunResult::line() const
{
    char wall[32];
    std::snprintf(wall, sizeof wall, " wall=%.0fms", wallMs);
    std::string text = stableLine();
    // The marker is always found, since stableLine appends it last and no earlier field contains
    // it. The wall time lands just before the hash, which stays at the end of the line.
    const size_t at = text.find(" hash=");
    return text.insert(at, wall);
}

std::string RunResult::json() const
{
    char text[384];
    std::snprintf(text, sizeof text,
                  "{\"seed\":%" PRId64 ",\"result\":\"%s\",\"stars\":%d,\"lives\":%d,\"waves\":%d,\"earned\":%d,"
                  "\"spent\":%d,\"kills\":%d,\"built\":%d,\"upgraded\":%d,\"battle_seconds\":%.3f,"
                  "\"wall_ms\":%.3f,\"steps\":%" PRIu64 ",\"hash\":\"%s\"}",
                  seed, outcomeWord(outcome), stars, lives, waves, earned, spent, kills, built, upgraded,
                  battleSeconds, wallMs, steps, hex(hash).c_str());
    return text;
}
