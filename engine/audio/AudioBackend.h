#pragma once
// What the audio engine needs from a sound system. The engine owns ids, states, volumes and finish
// callbacks; a backend only plays. Every call comes from the main thread.
#include <string>
#include <vector>

namespace engine
{

class AudioBackend
{
public:
    virtual ~AudioBackend() = default;

    // Starts the file under `id` (new for every call); false when it cannot be decoded or played.
    virtual bool play(int id, const std::string& fullPath, bool loop, float volume) = 0;
    // Ends the sound at once; its id is not reported by update().
    virtual void stop(int id) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;
    // A sound whose loop is switched off ends after the pass in progress.
    virtual void setLoop(int id, bool loop) = 0;
    // Loads the file ahead of its first play; false when it cannot be decoded.
    virtual bool preload(const std::string& fullPath) = 0;
    // Drops the decoded file; no sound of it is playing any more.
    virtual void uncache(const std::string& fullPath) = 0;
    virtual void uncacheAll() = 0;
    // Called once per frame with the real (unscaled) frame time. Returns the ids of the sounds that
    // ended by themselves since the last call, in the order they ended.
    virtual std::vector<int> update(float dt) = 0;
};

}  // namespace engine
