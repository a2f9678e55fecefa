#pragma once
// The headless audio backend: plays nothing, simulates each sound's length and keeps a journal of
// every call for tests and simulations to read.
//
// Journal lines: "play <id> <path> loop=<0|1> volume=<v>", "refuse <path>", "stop <id>",
// "pause <id>", "resume <id>", "volume <id> <v>", "loop <id> <0|1>", "preload <path>",
// "uncache <path>", "uncacheAll", "finish <id>". Only the newest lines are kept (see setJournalLimit).
//
// A sound lasts the duration set for its path, else the length read from its WAV or MP3 header, else
// the default duration (1 s). A missing or empty file cannot be played.
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine
{

class RecordingAudioBackend : public AudioBackend
{
public:
    bool play(int id, const std::string& fullPath, bool loop, float volume) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    void setVolume(int id, float volume) override;
    void setLoop(int id, bool loop) override;
    bool preload(const std::string& fullPath) override;
    void uncache(const std::string& fullPath) override;
    void uncacheAll() override;
    std::vector<int> update(float dt) override;

    std::vector<std::string> journal() const { return {_journal.begin(), _journal.end()}; }
    void clearJournal() { _journal.clear(); }
    // Lines beyond the limit drop the oldest ones (default 4096), so long simulations stay bounded.
    void setJournalLimit(size_t lines);

    void setDuration(const std::string& fullPath, double seconds) { _durations[fullPath] = seconds; }
    void setDefaultDuration(double seconds) { _defaultDuration = seconds; }
    // Seconds played of a simulated sound, -1 when it is not playing.
    double getPosition(int id) const;
    size_t getVoiceCount() const { return _voices.size(); }

private:
    struct Voice
    {
        std::string path;
        bool loop = false;
        bool paused = false;
        double duration = 0.0;
        double position = 0.0;
    };
    // The length of a playable file, or a negative value when it cannot be played.
    double lengthOf(const std::string& fullPath);
    void record(std::string line);

    std::map<int, Voice> _voices;
    std::map<std::string, double> _durations;
    struct Decoded
    {
        bool playable = false;
        std::optional<double> length;  // from the header
    };
    std::map<std::string, Decoded> _decoded;  // stands for a real backend's decoded-file cache
    std::deque<std::string> _journal;
    size_t _journalLimit = 4096;
    double _defaultDuration = 1.0;
};

}  // namespace engine
