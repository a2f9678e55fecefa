/*
 * Maps the progress of an interval action to a frame of an animation and shows that frame on a
 * sprite. Initialisation works out where each frame starts within one loop; startWithTarget then
 * picks up the sprite and, if asked, its present look. After that, update asks frameAt for an
 * index and touches the sprite only when the index changes, until stop puts the look back and lets
 * go of the sprite.
 */
#include "engine/sprite/Animate.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine
{

Animate* Animate::create(Animation* animation)
{
    auto* animate = new Animate();
    return autoreleasedOrNull(animate, animate->initWithAnimation(animation));
}

bool Animate::initWithAnimation(Animation* animation)
{
    if (!animation)
        return false;
    _animation = animation;
    _splitTimes.clear();
    float total = animation->getTotalDelayUnits();
    float units = 0.f;
    // Each entry is the sum of the units before the frame, over the total: units 1, 2, 1 give 0,
    // 0.25 and 0.75. They are taken once, so frames added to the animation later are not played by
    // this action.
    for (const auto& frame : animation->getFrames())
    {
        _splitTimes.push_back(total > 0.f ? units / total : 0.f);
        units += frame->getDelayUnits();
    }
    return initWithDuration(animation->getDuration() * float(animation->getLoops()));
}

Animate* Animate::clone() const
{
    return create(_animation->clone());
}

Animate* Animate::reverse() const
{
    const auto& frames = _animation->getFrames();
    // Cloned frames keep their own delay units, and create works out new start times: units 1, 3
    // become 3, 1, which moves the second start from 0.25 to 0.75.
    std::vector<AnimationFrame*> reversed;
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        reversed.push_back((*it)->clone());
    Animation* animation = Animation::create(reversed, _animation->getDelayPerUnit(), _animation->getLoops());
    animation->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(animation);
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    if (!_sprite && target)
        log("Animate: the target is not a sprite; no frames are shown");
    // Has to be read before the first update replaces the sprite's frame.
    _originalFrame = _sprite && _animation->getRestoreOriginalFrame() ? _sprite->getSpriteFrame() : nullptr;
    _currentFrame = -1;
}

void Animate::stop()
{
    // Must run before the two pointers are cleared below.
    if (_sprite && _originalFrame)
        _sprite->setSpriteFrame(_originalFrame.get());
    _originalFrame = nullptr;
    _sprite = nullptr;
    ActionInterval::stop();
}

int Animate::frameAt(float t) const
{
    int count = int(_splitTimes.size());
    if (count == 0 || _animation->getLoops() == 0)
        return -1;
    // At exactly 1 the fraction taken below would wrap to 0 and end the action on the first frame
    // instead of the last.
    if (t >= 1.f)
        return count - 1;
    // Progress within the current loop.
    float loops = float(_animation->getLoops());
    float local = std::max(0.f, t) * loops;
    // With 2 loops, t = 0.75 gives 1.5 and so 0.5, halfway through the second loop; starts 0,
    // 0.25, 0.75 then select index 1.
    local -= std::floor(local);
    int index = 0;
    while (index + 1 < count && _splitTimes[size_t(index) + 1] <= local)
        ++index;
    return index;
}

void Animate::update(float t)
{
    int index = frameAt(t);
    if (!_sprite || index < 0 || index == _currentFrame)
        return;
    _currentFrame = index;
    _sprite->setSpriteFrame(_animation->getFrames()[size_t(index)]->getSpriteFrame());
}

}  // namespace engine
