#pragma once
// The points where the launch sequence meets services that later parts of the game provide
// (localisation, the player record, the money and level singletons, audio settings, the game's own
// factory types, the first screens). Each has a minimal stand-in until its service exists; the
// launch sequence itself does not change when they are replaced.
#include <string>

namespace engine
{
class Scene;
}

namespace seams
{

// The language code in use ("en" until localisation exists).
std::string currentLanguage();
// The localised text of an id (the id itself until localisation exists).
std::string localise(const std::string& id);
// A boolean of the player record, with its default.
bool recordBool(const std::string& key, bool defaultValue);
// Creates the score-by-time, level and achievement singletons, in that order.
void createServiceSingletons();
// Hands the audio service the callbacks that persist its settings in the player record.
void wireAudioToRecord();
// The opacity of the dimming layer behind stacked windows.
void setBackLayerOpacity(int opacity);
// Books the game's own node, event and award types with the object factory.
void registerGameTypes();
// The splash scene, or null when it cannot be made (no "delay" action).
engine::Scene* createSplashScene();
// The main-menu scene.
engine::Scene* createMainScene();
// Reads the hero level table and unlocks the heroes the passed levels earn.
void createHeroExp();
// Background and foreground: audio and the fuel clock.
void pauseAudio();
void resumeAudio();
void saveTime();
void checkTime();

}  // namespace seams
