#include "app/LaunchSeams.h"

#include "engine/node/Scene.h"

namespace seams
{

void registerGameTypes() {}

engine::Scene* createSplashScene()
{
    return nullptr;
}

}  // namespace seams
