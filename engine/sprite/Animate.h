#pragma once
// Plays a frame animation on a sprite: at each point of its time the sprite shows the frame of the
// animation that time falls in. Duration = one loop's duration times the loops. When the animation
// asks for it, the frame the sprite showed before is put back when the action stops.
#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/sprite/Animation.h"

namespace engine
{
class Sprite;
class SpriteFrame;

class Animate : public ActionInterval
{
public:
    // Null without an animation.
    static Animate* create(Animation* animation);
    bool initWithAnimation(Animation* animation);

    // A copy of the animation (the frames themselves are shared).
    Animate* clone() const override;
    // The frames in reverse order.
    Animate* reverse() const override;
    // A target that is no sprite is logged and left alone.
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* getAnimation() const { return _animation.get(); }
    // Index of the frame shown last, -1 before the first.
    int getCurrentFrameIndex() const { return _currentFrame; }

protected:
    Animate() = default;

private:
    // The frame index for progress t of the whole action, or -1 for none.
    int frameAt(float t) const;

    RefPtr<Animation> _animation;
    // Where each frame starts within one loop, as a fraction of the loop.
    std::vector<float> _splitTimes;
    Sprite* _sprite = nullptr;
    RefPtr<SpriteFrame> _originalFrame;
    int _currentFrame = -1;
};

}  // namespace engine
