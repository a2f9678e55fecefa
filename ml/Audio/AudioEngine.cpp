/*
 * Plays effects and one music track through the engine's audio and keeps their volumes in step
 * with the player's settings. Changes go into the members, out through the setter callbacks, and
 * then to every sound still listed in _effects or _musicId. Switching sound off only sets the
 * volume to 0, so playback runs on and can be heard again later. Finish callbacks from the engine
 * drop ids that have ended, which keeps those two members current.
 */
#include "ml/Audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "ml/loadxml/Macros.h"

namespace
{

const float kDefaultSoundVolume = 1.f;
const float kDefaultMusicVolume = 0.3f;

struct Callbacks
{
    AudioEngine::BoolGetter isSoundEnabled;
    AudioEngine::BoolGetter isMusicEnabled;
    AudioEngine::BoolSetter setSoundEnabled;
    AudioEngine::BoolSetter setMusicEnabled;
    AudioEngine::VolumeGetter getSoundVolume;
    AudioEngine::VolumeGetter getMusicVolume;
    AudioEngine::VolumeSetter setSoundVolume;
    AudioEngine::VolumeSetter setMusicVolume;
};

Callbacks& callbacks()
{
    // Kept outside the service and built on first use, so the callbacks can be installed before
    // the service exists.
    static Callbacks all;
    return all;
}

// Volumes come from the player record, so a bad one must not stop the game.
float validVolume(float volume, float fallback, const char* kind)
{
    // NaN is tested first because std::clamp would hand it back. It also differs from every value,
    // so the test below logs it. A volume of 1.5 becomes 1.
    float valid = std::isnan(volume) ? fallback : std::clamp(volume, 0.f, 1.f);
    if (valid != volume)
        engine::log("AudioEngine: %s volume %g is outside 0..1; using %g", kind, volume, valid);
    return valid;
}

// The file a sound name stands for, or "" when there is none.
std::string existingFile(const std::string& name)
{
    // The macros are expanded before the lookup, because the file system knows only the real path.
    std::string file = xmlLoader::macros::parse(name);
    return !file.empty() && engine::FileUtils::getInstance()->isFileExist(file) ? file : std::string();
}

}  // namespace

void AudioEngine::callback_isSoundEnabled(BoolGetter callback)
{
    callbacks().isSoundEnabled = std::move(callback);
}

void AudioEngine::callback_isMusicEnabled(BoolGetter callback)
{
    callbacks().isMusicEnabled = std::move(callback);
}

void AudioEngine::callback_setSoundEnabled(BoolSetter callback)
{
    callbacks().setSoundEnabled = std::move(callback);
}

void AudioEngine::callback_setMusicEnabled(BoolSetter callback)
{
    callbacks().setMusicEnabled = std::move(callback);
}

void AudioEngine::callback_getSoundVolume(VolumeGetter callback)
{
    callbacks().getSoundVolume = std::move(callback);
}

void AudioEngine::callback_getMusicVolume(VolumeGetter callback)
{
    callbacks().getMusicVolume = std::move(callback);
}

void AudioEngine::callback_setSoundVolume(VolumeSetter callback)
{
    callbacks().setSoundVolume = std::move(callback);
}

void AudioEngine::callback_setMusicVolume(VolumeSetter callback)
{
    callbacks().setMusicVolume = std::move(callback);
}

void AudioEngine::onCreate()
{
    // What the getters give is written straight back through the setters, so the store ends up
    // with values in range: a stored volume of 1.4 is replaced by 1. The switches come before the
    // volumes because effectVolume() and musicVolume() depend on them.
    _soundEnabled = isSoundEnabled();
    if (callbacks().setSoundEnabled)
        callbacks().setSoundEnabled(_soundEnabled);
    _musicEnabled = isMusicEnabled();
    if (callbacks().setMusicEnabled)
        callbacks().setMusicEnabled(_musicEnabled);
    setSoundVolume(getSoundVolume());
    setMusicVolume(getMusicVolume());
}

AudioEngine::~AudioEngine()
{
    // The engine outlives this service: its finish callbacks must not reach it any more.
    for (int id : _effects)
        engine::AudioEngine::setFinishCallback(id, nullptr);
    if (_musicId != engine::AudioEngine::INVALID_AUDIO_ID)
        engine::AudioEngine::setFinishCallback(_musicId, nullptr);
}

void AudioEngine::soundEnabled(bool enabled)
{
    // The switch must be stored before setSoundVolume() runs, since that call works out the
    // audible volume from it. At volume 0.8, switching off sets the running effects to 0 while the
    // setting stays 0.8.
    _soundEnabled = enabled;
    if (callbacks().setSoundEnabled)
        callbacks().setSoundEnabled(enabled);
    setSoundVolume(getSoundVolume());
}

void AudioEngine::musicEnabled(bool enabled)
{
    _musicEnabled = enabled;
    if (callbacks().setMusicEnabled)
        callbacks().setMusicEnabled(enabled);
    setMusicVolume(getMusicVolume());
}

bool AudioEngine::isSoundEnabled() const
{
    // A getter takes precedence over the member here, but playback uses the member. A change made
    // only in the store is therefore not heard until it is passed to this service.
    return callbacks().isSoundEnabled ? callbacks().isSoundEnabled() : _soundEnabled;
}

bool AudioEngine::isMusicEnabled() const
{
    return callbacks().isMusicEnabled ? callbacks().isMusicEnabled() : _musicEnabled;
}

float AudioEngine::getSoundVolume() const
{
    return callbacks().getSoundVolume ? callbacks().getSoundVolume() : _soundVolume;
}

float AudioEngine::getMusicVolume() const
{
    return callbacks().getMusicVolume ? callbacks().getMusicVolume() : _musicVolume;
}

void AudioEngine::setSoundVolume(float volume)
{
    _soundVolume = validVolume(volume, kDefaultSoundVolume, "sound");
    if (callbacks().setSoundVolume)
        callbacks().setSoundVolume(_soundVolume);
    // effectVolume() is used instead of the new volume so that moving a slider while sound is off
    // stays silent.
    for (int id : _effects)
        engine::AudioEngine::setVolume(id, effectVolume());
}

void AudioEngine::setMusicVolume(float volume)
{
    _musicVolume = validVolume(volume, kDefaultMusicVolume, "music");
    if (callbacks().setMusicVolume)
        callbacks().setMusicVolume(_musicVolume);
    if (_musicId != engine::AudioEngine::INVALID_AUDIO_ID)
        engine::AudioEngine::setVolume(_musicId, musicVolume());
}

void AudioEngine::playMusic(const std::string& name, bool loop)
{
    if (name == _currentMusic)
        return;
    // The name is recorded before the lookup, so asking again for a name without a file returns at
    // once.
    _currentMusic = name;
    std::string file = existingFile(name);
    if (file.empty())
        return;
    // The old track is stopped only once the new file is known to exist, and before its id is
    // overwritten; after that nothing here could stop it.
    if (_musicId != engine::AudioEngine::INVALID_AUDIO_ID)
        engine::AudioEngine::stop(_musicId);
    // With music switched off the track still starts, at volume 0, so switching it on later brings
    // it in partway through.
    _musicId = engine::AudioEngine::play2d(file, loop, musicVolume());
    if (_musicId == engine::AudioEngine::INVALID_AUDIO_ID)
        return;
    engine::AudioEngine::setFinishCallback(_musicId,
                                           [this](int id, const std::string&)
                                           {
                                               // Only the current track may clear the id; a late
                                               // callback from an earlier track must not erase its
                                               // successor's.
                                               if (id == _musicId)
                                                   _musicId = engine::AudioEngine::INVALID_AUDIO_ID;
                                           });
}

void AudioEngine::stopMusic()
{
    if (_musicId != engine::AudioEngine::INVALID_AUDIO_ID)
        engine::AudioEngine::stop(_musicId);
    // An invalid id makes pausing, resuming and volume changes skip the music.
    _musicId = engine::AudioEngine::INVALID_AUDIO_ID;
    // Forgetting the name lets the same music be played again.
    _currentMusic.clear();
}

void AudioEngine::pauseBackgroundMusic()
{
    if (_musicId != engine::AudioEngine::INVALID_AUDIO_ID)
        engine::AudioEngine::pause(_musicId);
}

void AudioEngine::resumeBackgroundMusic()
{
    if (_musicId != engine::AudioEngine::INVALID_AUDIO_ID)
        engine::AudioEngine::resume(_musicId);
}

int AudioEngine::playEffect(const std::string& name, bool loop, float /*pan*/)
{
    std::string file = existingFile(name);
    if (file.empty())
        return engine::AudioEngine::INVALID_AUDIO_ID;
    int id = engine::AudioEngine::play2d(file, loop, effectVolume());
    if (id == engine::AudioEngine::INVALID_AUDIO_ID)
        return id;
    // Listing the id lets later volume changes reach the effect; the callback takes it off the
    // list when the sound ends by itself.
    _effects.push_back(id);
    engine::AudioEngine::setFinishCallback(
        id, [this](int finished, const std::string&) { _effects.remove(finished); });
    return id;
}

void AudioEngine::stopEffect(int id)
{
    engine::AudioEngine::stop(id);
    // Removing an id that is no longer listed does nothing, so this may be called for an effect
    // that has already ended.
    _effects.remove(id);
}

void AudioEngine::pauseEffect(int id)
{
    engine::AudioEngine::pause(id);
}

void AudioEngine::resumeEffect(int id)
{
    engine::AudioEngine::resume(id);
}

void AudioEngine::stopAllEffects()
{
    // The list is emptied first and the loop runs over the old contents, so a finish callback that
    // removes an id cannot disturb the iteration.
    for (int id : std::exchange(_effects, {}))
        engine::AudioEngine::stop(id);
}

void AudioEngine::pauseAllEffects()
{
    // The state must be read before pauseAll(), which pauses the music too. Only music that was
    // playing is resumed, so music paused earlier stays paused.
    bool musicPlaying = engine::AudioEngine::getState(_musicId) == engine::AudioState::PLAYING;
    engine::AudioEngine::pauseAll();
    if (musicPlaying)
        engine::AudioEngine::resume(_musicId);
}

void AudioEngine::resumeAllEffects()
{
    // The mirror case: resumeAll() also wakes music that was paused on its own, so it is paused
    // again.
    bool musicPaused = engine::AudioEngine::getState(_musicId) == engine::AudioState::PAUSED;
    engine::AudioEngine::resumeAll();
    if (musicPaused)
        engine::AudioEngine::pause(_musicId);
}
