/*
 * Drops the caches' backend objects before sending the event, so listeners that fetch cached
 * programs or textures find no stale ones. Without a director nothing is sent.
 */
#include "engine/render/RendererEvents.h"

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/GLProgramCache.h"
#include "engine/texture/TextureCache.h"

namespace engine
{

void dispatchRendererRecreated()
{
    TextureCache::getInstance()->dropBackendData();
    GLProgramCache::getInstance()->dropBackendData();
    if (Director* director = Director::getInstance())
        director->getEventDispatcher()->dispatchCustomEvent(kEventRendererRecreated);
}

}  // namespace engine
