#pragma once
// Sounds played by SDL_mixer: every id gets a mixer channel and a decoded chunk of its file (effects and
// music alike; the mixer decodes WAV, OGG and MP3). The mixer reports ended channels on its audio
// thread; they are queued and handed to the audio engine on the main thread by update().
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine
{

class SdlMixerAudioBackend : public AudioBackend
{
public:
    SdlMixerAudioBackend() = default;
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    // Opens the audio device; false, logged, when there is none. One backend may be open at a time.
    bool open();
    bool isOpen() const { return _open; }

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

    // Seconds of one pass of a loaded file (0 when not loaded).
    double lengthOf(const std::string& fullPath) const;
    size_t getChannelCount() const { return _channelOwner.size(); }

private:
    struct Sound
    {
        int channel = -1;
        std::string path;
        bool loop = false;
        // Time played so far, for ending a loop after the pass in progress.
        double played = 0.0;
    };
    // What a channel is for: a sound id, or one of these.
    static constexpr int kFree = -1;
    static constexpr int kHalting = -2;

    Mix_Chunk* chunkFor(const std::string& fullPath);
    int takeChannel();
    void halt(int id);
    static void channelFinished(int channel);

    bool _open = false;
    std::map<std::string, Mix_Chunk*> _chunks;
    std::map<int, Sound> _sounds;
    std::vector<int> _channelOwner;
};

}  // namespace engine
