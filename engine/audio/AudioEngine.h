#pragma once
// Sound playback for the whole program: effects and music are both plain audio ids. Static API on
// the main thread; the playing is done by a replaceable AudioBackend (headless default: the
// RecordingAudioBackend, which plays nothing and keeps a journal of calls).
//
// Files are looked up through FileUtils. Ids are never reused within a process. Finish callbacks run
// on the main thread from a per-frame update on the director's scheduler (scheduled again by play2d
// and resume when the director was reset), so they wait while the director is paused or hidden.
#include <functional>
#include <memory>
#include <string>

namespace engine
{
class AudioBackend;

enum class AudioState
{
    STOPPED,  // unknown id, ended, or stopped
    PLAYING,
    PAUSED,
};

class AudioEngine
{
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    using FinishCallback = std::function<void(int audioId, const std::string& file)>;

    // Plays `file` (volume 0..1, clamped). INVALID_AUDIO_ID, with a log line naming the file, when the
    // file is missing or the backend cannot play it.
    static int play2d(const std::string& file, bool loop = false, float volume = 1.f);
    static void setVolume(int audioId, float volume);
    // 0 for an id that is not playing.
    static float getVolume(int audioId);
    static void setLoop(int audioId, bool loop);
    static bool isLoop(int audioId);
    // Ends the sound without calling its finish callback.
    static void stop(int audioId);
    static void pause(int audioId);
    static void resume(int audioId);
    static void stopAll();
    // Pauses every playing sound; resumeAll resumes every paused one.
    static void pauseAll();
    static void resumeAll();
    static AudioState getState(int audioId);
    // Called once when a non-looping sound ends by itself (never after stop, stopAll, uncache or end).
    static void setFinishCallback(int audioId, FinishCallback callback);
    // False, with a log line, when the file is missing or cannot be decoded.
    static bool preload(const std::string& file);
    // Stops the sounds playing the file (no finish callbacks) and drops it from the backend cache.
    static void uncache(const std::string& file);
    static void uncacheAll();
    // Number of sounds playing or paused.
    static size_t getPlayingCount();

    // Installs a backend (null: the default). Sounds of the previous backend stop without callbacks.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    // The backend in use, created on demand.
    static AudioBackend* getBackend();
    // Stops everything, forgets the callbacks and destroys the backend; the next call starts afresh
    // with the default backend.
    static void end();

    // The per-frame step: advances the backend and runs the finish callbacks of ended sounds.
    static void update(float dt);

private:
    struct State;
    static State& state();
    static void ensureUpdating();
};

}  // namespace engine
