/*
 * Builds animation frames and copies them; a clone shares the sprite frame but has delay units of
 * its own, which can be changed separately.
 */
#include "engine/sprite/AnimationFrame.h"

namespace engine
{

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo)
{
    AnimationFrame* frame = new AnimationFrame();
    frame->_spriteFrame = spriteFrame;
    frame->_delayUnits = delayUnits;
    frame->_userInfo = userInfo;
    return autoreleasedOrNull(frame, true);
}

AnimationFrame* AnimationFrame::clone() const
{
    return create(_spriteFrame.get(), _delayUnits, _userInfo);
}

}  // namespace engine
