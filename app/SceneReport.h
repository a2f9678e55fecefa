#pragma once
namespace engine
{
class Scene;
}
// Headless runs say what they ran: the scene and the outline of its tree, in the log.
void reportScene(engine::Scene* scene, long requestedFrames, unsigned long framesRun);
