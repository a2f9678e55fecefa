#pragma once
// Frame animations by name. One per process; tests reset it.
#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/sprite/Animation.h"

namespace engine
{

class AnimationCache
{
public:
    static AnimationCache* getInstance();
    static void resetInstance();

    // Replaces an animation of the same name.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when unknown.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations() { _animations.clear(); }
    size_t getAnimationCount() const { return _animations.size(); }

private:
    AnimationCache() = default;

    std::map<std::string, RefPtr<Animation>> _animations;
};

}  // namespace engine
