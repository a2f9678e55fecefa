/*
 * Plays sound files through SDL_mixer, keeping decoded files cached by path. play() takes a free
 * channel and records it under the sound's id in _sounds and _channelOwner. The end of a channel
 * comes back through channelFinished, which only queues its number; update() drains that queue,
 * frees the channels and returns the ids of sounds that ended without being stopped. So update()
 * must run regularly: without it stopped channels stay taken, and a loop switched on late never
 * goes round. open() has to succeed before play() or preload() can.
 */
#include "engine/desktop/SdlMixerAudioBackend.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <mutex>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/base/Log.h"

namespace engine
{

namespace
{
// takeChannel adds kChannelGrowth when all are taken: 32, then 48, then 64.
constexpr int kInitialChannels = 32;
constexpr int kChannelGrowth = 16;

// Shared with the mixer's audio thread.
std::mutex g_finishedLock;
std::vector<int> g_finishedChannels;
bool g_backendOpen = false;

int mixerVolume(float volume)
{
    // The lower clamp matters because Mix_Volume takes a negative volume as a query and changes
    // nothing. With MIX_MAX_VOLUME at 128, 0.5 gives 64 and 1.7 gives 128.
    float clamped = volume < 0.f ? 0.f : volume > 1.f ? 1.f : volume;
    return int(std::lround(clamped * MIX_MAX_VOLUME));
}
}  // namespace

void SdlMixerAudioBackend::channelFinished(int channel)
{
    // This can run on the audio thread, or inside Mix_HaltChannel on the caller's, and a finished
    // callback must not call SDL_mixer. So it only queues the channel and leaves the rest to
    // update().
    std::lock_guard<std::mutex> lock(g_finishedLock);
    g_finishedChannels.push_back(channel);
}

static bool soundServerOrCardPresent()
{
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be checked counts as absent.
    if (std::filesystem::exists("/dev/snd", error))
        return true;
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    if (SDL_getenv("PULSE_SERVER"))
        return true;
    if (!runtime)
        return false;
    std::string dir = runtime;
    return std::filesystem::exists(dir + "/pulse/native", error) || std::filesystem::exists(dir + "/pipewire-0", error);
}

bool SdlMixerAudioBackend::open()
{
    if (_open)
        return true;
    // The mixer's finished callback carries no user pointer, so its queue is global and can serve
    // one backend at a time.
    if (g_backendOpen)
    {
        log("SdlMixerAudioBackend: another backend has the audio device");
        return false;
    }
    // Setting SDL_AUDIODRIVER skips the probe, so a driver chosen by hand is tried even without a
    // card.
    if (!SDL_getenv("SDL_AUDIODRIVER") && !soundServerOrCardPresent())
    {
        // Without a card or a sound server every driver would only fail loudly on stderr.
        log("SdlMixerAudioBackend: no sound card or sound server: playing silently");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        log("SdlMixerAudioBackend: no audio available: %s", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
    {
        log("SdlMixerAudioBackend: cannot open the audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        // Channel numbers left by an earlier backend could otherwise free channels of this one.
        std::lock_guard<std::mutex> lock(g_finishedLock);
        g_finishedChannels.clear();
    }
    _channelOwner.assign(size_t(Mix_AllocateChannels(kInitialChannels)), kFree);
    Mix_ChannelFinished(&SdlMixerAudioBackend::channelFinished);
    _open = true;
    g_backendOpen = true;
    return true;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend()
{
    if (!_open)
        return;
    // Unhooked first so that the halt below queues nothing. Channels stop before their chunks are
    // freed, and the chunks go before the device closes.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : _chunks)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_backendOpen = false;
}

Mix_Chunk* SdlMixerAudioBackend::chunkFor(const std::string& fullPath)
{
    auto found = _chunks.find(fullPath);
    if (found != _chunks.end())
        return found->second;
    // Decodes the whole file into the device's format, so the device must be open. A failure is
    // not cached: the next request tries the file again.
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk)
    {
        log("SdlMixerAudioBackend: cannot decode [%s]: %s", fullPath.c_str(), Mix_GetError());
        return nullptr;
    }
    _chunks.emplace(fullPath, chunk);
    return chunk;
}

double SdlMixerAudioBackend::lengthOf(const std::string& fullPath) const
{
    auto found = _chunks.find(fullPath);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (found == _chunks.end() || !Mix_QuerySpec(&frequency, &format, &channels))
        return 0.0;
    // alen counts bytes in the device's format: at 44100 Hz, 2 channels and 16 bits a second takes
    // 176400 bytes, so 352800 bytes last 2 seconds.
    double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    return bytesPerSecond > 0 ? found->second->alen / bytesPerSecond : 0.0;
}

int SdlMixerAudioBackend::takeChannel()
{
    for (size_t channel = 0; channel < _channelOwner.size(); ++channel)
        if (_channelOwner[channel] == kFree)
            return int(channel);
    // Halted channels are not free until update() has seen their report, so many stops between
    // updates can also lead here. If the mixer adds none, -1 makes play() give up.
    int grown = Mix_AllocateChannels(int(_channelOwner.size()) + kChannelGrowth);
    if (grown <= int(_channelOwner.size()))
        return -1;
    int first = int(_channelOwner.size());
    _channelOwner.resize(size_t(grown), kFree);
    return first;
}

bool SdlMixerAudioBackend::play(int id, const std::string& fullPath, bool loop, float volume)
{
    if (!_open)
        return false;
    Mix_Chunk* chunk = chunkFor(fullPath);
    if (!chunk)
        return false;
    int channel = takeChannel();
    if (channel < 0)
    {
        log("SdlMixerAudioBackend: no free channel for [%s]", fullPath.c_str());
        return false;
    }
    // The channel is the sound's until the mixer reports it ended, so a late report never reaches a
    // newer sound.
    _channelOwner[size_t(channel)] = id;
    // Set before playing, so the sound does not start at the volume left by the channel's last
    // user.
    Mix_Volume(channel, mixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0)
    {
        log("SdlMixerAudioBackend: cannot play [%s]: %s", fullPath.c_str(), Mix_GetError());
        _channelOwner[size_t(channel)] = kFree;
        return false;
    }
    Sound sound;
    sound.channel = channel;
    sound.path = fullPath;
    sound.loop = loop;
    _sounds[id] = sound;
    return true;
}

void SdlMixerAudioBackend::halt(int id)
{
    auto found = _sounds.find(id);
    if (found == _sounds.end())
        return;
    int channel = found->second.channel;
    _sounds.erase(found);
    // kHalting keeps the channel out of takeChannel until update() reads the mixer's report. As
    // the sound is already erased, that report frees the channel without returning the id as
    // ended.
    _channelOwner[size_t(channel)] = kHalting;
    Mix_HaltChannel(channel);
}

void SdlMixerAudioBackend::stop(int id)
{
    halt(id);
}

void SdlMixerAudioBackend::pause(int id)
{
    auto found = _sounds.find(id);
    if (found == _sounds.end() || Mix_Paused(found->second.channel))
        return;
    // The mixer keeps the tick count of the pause as its flag, so a pause at tick 0 would not hold.
    while (SDL_GetTicks() == 0)
        SDL_Delay(1);
    Mix_Pause(found->second.channel);
}

void SdlMixerAudioBackend::resume(int id)
{
    auto found = _sounds.find(id);
    if (found != _sounds.end() && Mix_Paused(found->second.channel))
        Mix_Resume(found->second.channel);
}

void SdlMixerAudioBackend::setVolume(int id, float volume)
{
    auto found = _sounds.find(id);
    if (found != _sounds.end())
        Mix_Volume(found->second.channel, mixerVolume(volume));
}

void SdlMixerAudioBackend::setLoop(int id, bool loop)
{
    auto found = _sounds.find(id);
    if (found == _sounds.end() || found->second.loop == loop)
        return;
    Sound& sound = found->second;
    sound.loop = loop;
    if (!loop)
    {
        // The mixer cannot change a channel's loop count: end it where the pass in progress ends.
        double length = lengthOf(sound.path);
        // A 2 second clip played for 5 seconds is 1 second into its third pass, so it expires in
        // 1000 ms. The minimum of 1 ms is needed because 0 would remove the expiry; with an
        // unknown length the sound ends almost at once.
        double left = length > 0.0 ? length - std::fmod(sound.played, length) : 0.0;
        Mix_ExpireChannel(sound.channel, std::max(1, int(std::lround(left * 1000.0))));
    }
    else
    {
        // Cancels an expiry set by an earlier switch-off. A sound started as a single pass still
        // ends, and update() restarts it.
        Mix_ExpireChannel(sound.channel, -1);
    }
}

bool SdlMixerAudioBackend::preload(const std::string& fullPath)
{
    return _open && chunkFor(fullPath) != nullptr;
}

void SdlMixerAudioBackend::uncache(const std::string& fullPath)
{
    auto found = _chunks.find(fullPath);
    if (found == _chunks.end())
        return;
    // The ids are collected first because halt() erases from _sounds, which would invalidate the
    // loop over it. The users must stop before the chunk's memory is freed.
    std::vector<int> users;
    for (const auto& [id, sound] : _sounds)
        if (sound.path == fullPath)
            users.push_back(id);
    for (int id : users)
        halt(id);
    Mix_FreeChunk(found->second);
    _chunks.erase(found);
}

void SdlMixerAudioBackend::uncacheAll()
{
    while (!_sounds.empty())
        halt(_sounds.begin()->first);
    for (auto& [path, chunk] : _chunks)
        Mix_FreeChunk(chunk);
    _chunks.clear();
}

std::vector<int> SdlMixerAudioBackend::update(float dt)
{
    std::vector<int> ended;
    if (!_open)
        return ended;
    for (auto& [id, sound] : _sounds)
        if (!Mix_Paused(sound.channel))
            sound.played += dt;
    std::vector<int> channels;
    {
        std::lock_guard<std::mutex> lock(g_finishedLock);
        // Swapped out so that the lock is not held during the mixer calls below; the audio thread
        // could be waiting for it in channelFinished while those calls wait for the audio thread.
        channels.swap(g_finishedChannels);
    }
    for (int channel : channels)
    {
        if (channel < 0 || size_t(channel) >= _channelOwner.size())
            continue;
        int id = _channelOwner[size_t(channel)];
        auto found = _sounds.find(id);
        if (id >= 0 && found != _sounds.end() && found->second.loop)
        {
            // Looping was switched on after it started as a single pass: go round again.
            auto chunk = _chunks.find(found->second.path);
            if (chunk != _chunks.end() && Mix_PlayChannel(channel, chunk->second, -1) >= 0)
                continue;
        }
        // Reached after a natural end, a halt or a failed restart. A halted sound has no entry in
        // _sounds any more, so its id is not reported.
        _channelOwner[size_t(channel)] = kFree;
        if (found != _sounds.end())
        {
            _sounds.erase(found);
            ended.push_back(id);
        }
    }
    return ended;
}

}  // namespace engine
