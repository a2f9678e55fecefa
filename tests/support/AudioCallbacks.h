#pragma once
// For tests that link the framework: the audio settings callbacks one test installs must not reach the next.
#include "ml/Audio/AudioEngine.h"

namespace td::test
{

// Empties every settings callback of the framework audio engine.
inline void clearAudioCallbacks()
{
    AudioEngine::callback_isSoundEnabled({});
    AudioEngine::callback_isMusicEnabled({});
    AudioEngine::callback_setSoundEnabled({});
    AudioEngine::callback_setMusicEnabled({});
    AudioEngine::callback_getSoundVolume({});
    AudioEngine::callback_getMusicVolume({});
    AudioEngine::callback_setSoundVolume({});
    AudioEngine::callback_setMusicVolume({});
}

}  // namespace td::test
