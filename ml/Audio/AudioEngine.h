#pragma once
// Sound effects and music with the player's switches and volumes. The settings are read and written
// through callbacks (the launch wires them to the player record), so this service does not know where
// they are kept. Names are macro-expanded ("##sound_button##" becomes a file path).
#include <functional>
#include <list>
#include <string>

#include "ml/Singlton.h"

class AudioEngine : public Singlton<AudioEngine>
{
public:
    using BoolGetter = std::function<bool()>;
    using BoolSetter = std::function<void(bool)>;
    using VolumeGetter = std::function<float()>;
    using VolumeSetter = std::function<void(float)>;

    // The settings callbacks (any may be empty). Install them before the first shared().
    static void callback_isSoundEnabled(BoolGetter callback);
    static void callback_isMusicEnabled(BoolGetter callback);
    static void callback_setSoundEnabled(BoolSetter callback);
    static void callback_setMusicEnabled(BoolSetter callback);
    static void callback_getSoundVolume(VolumeGetter callback);
    static void callback_getMusicVolume(VolumeGetter callback);
    static void callback_setSoundVolume(VolumeSetter callback);
    static void callback_setMusicVolume(VolumeSetter callback);

    // Takes the switches and volumes from the getters.
    void onCreate() override;
    ~AudioEngine() override;

    // Playing effects (or the music) fall silent or come back at once.
    void soundEnabled(bool enabled);
    void musicEnabled(bool enabled);
    // The getter callbacks; without them the last values set (initially on, on, 1.0 and 0.3).
    bool isSoundEnabled() const;
    bool isMusicEnabled() const;
    float getSoundVolume() const;
    float getMusicVolume() const;
    // Volumes are 0..1: a value outside is clamped and a NaN gives the default, with a log line.
    void setSoundVolume(float volume);
    void setMusicVolume(float volume);

    // Nothing when the name is the current music, even when it has ended; a missing file leaves the
    // music as it is.
    void playMusic(const std::string& name, bool loop = true);
    void stopMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    int getMusicId() const { return _musicId; }
    const std::string& getCurrentMusic() const { return _currentMusic; }

    // The engine's audio id, or -1 when the file is missing (nothing plays). The pan is not applied.
    int playEffect(const std::string& name, bool loop = false, float pan = 0.f);
    int playEffect2(const std::string& name) { return playEffect(name, false, 0.f); }
    void stopEffect(int id);
    void pauseEffect(int id);
    void resumeEffect(int id);
    void stopAllEffects();
    // Every sound but the music, which keeps its state.
    void pauseAllEffects();
    void resumeAllEffects();
    // The effects that are playing or paused.
    const std::list<int>& getPlayingEffects() const { return _effects; }

private:
    float effectVolume() const { return _soundEnabled ? _soundVolume : 0.f; }
    float musicVolume() const { return _musicEnabled ? _musicVolume : 0.f; }

    std::string _currentMusic;
    bool _soundEnabled = true;
    bool _musicEnabled = true;
    float _soundVolume = 1.f;
    float _musicVolume = 0.3f;
    std::list<int> _effects;
    int _musicId = -1;
};
