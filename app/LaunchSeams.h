#pragma once
// The points where the launch sequence meets services that later parts of the game provide (the game's
// own factory types, the splash screen). Each has a minimal stand-in until its service exists; the launch
// sequence itself does not change when they are replaced.

namespace engine
{
class Scene;
}

namespace seams
{

// Books the game's own node, event and award types with the object factory.
void registerGameTypes();
// The battle's tutorial events go to the tutorial manager.
void connectTutorials();
// The splash scene, or null when it cannot be made (no "delay" action).
engine::Scene* createSplashScene();

}  // namespace seams
