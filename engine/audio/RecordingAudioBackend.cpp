/*
 * Simulates playback by moving a position forward for each voice and comparing it with a duration,
 * with no sound output. play and preload get the duration from lengthOf, which checks a file once
 * and remembers the answer until it is uncached. update advances the voices that are not paused,
 * wraps the looping ones and returns those that ended. Calls naming an unknown id are still
 * written to the journal but change no voice.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/audio/AudioDuration.h"

namespace engine
{

static std::string number(double value)
{
    char text[32];
    // Six significant digits hide the float's rounding error, so 0.1f is written as 0.1 and 1 as
    // 1.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void RecordingAudioBackend::record(std::string line)
{
    _journal.push_back(std::move(line));
    // With a limit of 0 the line just added is dropped as well.
    while (_journal.size() > _journalLimit)
        _journal.pop_front();
}

void RecordingAudioBackend::setJournalLimit(size_t lines)
{
    _journalLimit = lines;
    while (_journal.size() > _journalLimit)
        _journal.pop_front();
}

double RecordingAudioBackend::lengthOf(const std::string& fullPath)
{
    auto decoded = _decoded.find(fullPath);
    if (decoded == _decoded.end())
    {
        Decoded entry;
        std::error_code ec;
        // This overload reports a missing file through ec and does not throw.
        auto size = std::filesystem::file_size(fullPath, ec);
        entry.playable = !ec && size > 0;
        if (entry.playable)
            entry.length = AudioDuration::ofFile(fullPath);
        // Failures are remembered too: a file that appears later stays refused until its path is
        // uncached.
        decoded = _decoded.emplace(fullPath, entry).first;
    }
    if (!decoded->second.playable)
        return -1.0;
    // Looked up after the playable check, so a set duration does not make a missing file playable.
    // It is not stored in the cache entry, so a change counts from the next play.
    auto set = _durations.find(fullPath);
    if (set != _durations.end())
        return set->second;
    return decoded->second.length.value_or(_defaultDuration);
}

bool RecordingAudioBackend::play(int id, const std::string& fullPath, bool loop, float volume)
{
    double length = lengthOf(fullPath);
    if (length < 0.0)
    {
        record("refuse " + fullPath);
        return false;
    }
    Voice& voice = _voices[id];
    voice.path = fullPath;
    voice.loop = loop;
    // The voice keeps its own copy, so later changes to durations or the cache do not affect a
    // sound under way.
    voice.duration = length;
    record("play " + std::to_string(id) + " " + fullPath + " loop=" + (loop ? "1" : "0") +
           " volume=" + number(volume));
    return true;
}

void RecordingAudioBackend::stop(int id)
{
    _voices.erase(id);
    record("stop " + std::to_string(id));
}

void RecordingAudioBackend::pause(int id)
{
    auto it = _voices.find(id);
    if (it != _voices.end())
        it->second.paused = true;
    record("pause " + std::to_string(id));
}

void RecordingAudioBackend::resume(int id)
{
    auto it = _voices.find(id);
    if (it != _voices.end())
        it->second.paused = false;
    record("resume " + std::to_string(id));
}

void RecordingAudioBackend::setVolume(int id, float volume)
{
    // Only journaled: a voice has no volume, as it does not influence when a sound ends.
    record("volume " + std::to_string(id) + " " + number(volume));
}

void RecordingAudioBackend::setLoop(int id, bool loop)
{
    auto it = _voices.find(id);
    if (it != _voices.end())
        it->second.loop = loop;
    record("loop " + std::to_string(id) + (loop ? " 1" : " 0"));
}

bool RecordingAudioBackend::preload(const std::string& fullPath)
{
    if (lengthOf(fullPath) < 0.0)
    {
        record("refuse " + fullPath);
        return false;
    }
    record("preload " + fullPath);
    return true;
}

void RecordingAudioBackend::uncache(const std::string& fullPath)
{
    // Only the file check is forgotten; a duration set for the path stays in force.
    _decoded.erase(fullPath);
    record("uncache " + fullPath);
}

void RecordingAudioBackend::uncacheAll()
{
    _decoded.clear();
    record("uncacheAll");
}

double RecordingAudioBackend::getPosition(int id) const
{
    auto it = _voices.find(id);
    return it == _voices.end() ? -1.0 : it->second.position;
}

std::vector<int> RecordingAudioBackend::update(float dt)
{
    std::vector<std::pair<double, int>> ended;  // (time left at the start of the frame, id)
    for (auto it = _voices.begin(); it != _voices.end();)
    {
        Voice& voice = it->second;
        if (voice.paused)
        {
            ++it;
            continue;
        }
        // Taken before the position moves, because it tells when within this frame the sound ends.
        double left = voice.duration - voice.position;
        voice.position += dt;
        if (voice.position < voice.duration)
        {
            ++it;
            continue;
        }
        if (voice.loop)
        {
            // Carries the overshoot into the next pass: with a duration of 1, going from 0.9 by
            // 0.25 leads to 0.15. A zero duration is handled apart, since fmod by 0 gives NaN.
            voice.position = voice.duration > 0.0 ? std::fmod(voice.position, voice.duration) : 0.0;
            ++it;
            continue;
        }
        ended.emplace_back(left, it->first);
        it = _voices.erase(it);
    }
    // If id 7 had 0.05 s left and id 9 had 0.02 s, the result is 9, 7. The sort is stable, so
    // sounds ending at the same moment stay in ascending id order, as the map delivers them.
    std::stable_sort(ended.begin(), ended.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> ids;
    for (auto& [left, id] : ended)
    {
        record("finish " + std::to_string(id));
        ids.push_back(id);
    }
    return ids;
}

}  // namespace engine
