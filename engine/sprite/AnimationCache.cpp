/*
 * Keeps named animations alive through counted references in one lazily built instance, which
 * registers its own teardown with Shutdown when it is created.
 */
#include "engine/sprite/AnimationCache.h"

#include "engine/director/Shutdown.h"

#include <memory>

namespace engine
{

static std::unique_ptr<AnimationCache> g_animationCache;

AnimationCache* AnimationCache::getInstance()
{
    // Once Shutdown is closed no new cache is built, so callers running that late can get null.
    if (!g_animationCache && !Shutdown::isClosed())
    {
        g_animationCache.reset(new AnimationCache());
        Shutdown::add(&g_animationCache, resetInstance);
    }
    return g_animationCache.get();
}

void AnimationCache::resetInstance()
{
    g_animationCache.reset();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name)
{
    if (animation)
        _animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const
{
    auto it = _animations.find(name);
    // The caller gets a plain pointer; the reference stays with the map.
    return it == _animations.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name)
{
    _animations.erase(name);
}

}  // namespace engine
