/*
 * Builds frame animations and keeps the sum of their delay units up to date while frames are
 * added. The other ways of adding a frame end in addFrame, which takes a reference and adds the
 * frame's units to the total that getDuration multiplies by the delay per unit.
 */
#include "engine/sprite/Animation.h"

#include "engine/sprite/SpriteFrame.h"
#include "engine/texture/TextureCache.h"

namespace engine
{

Animation* Animation::create()
{
    Animation* animation = new Animation();
    return autoreleasedOrNull(animation, true);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops)
{
    Animation* animation = create();
    // Null entries are dropped by addSpriteFrame, so the result can hold fewer frames than the
    // list.
    for (SpriteFrame* frame : frames)
        animation->addSpriteFrame(frame);
    animation->_delayPerUnit = delayPerUnit;
    animation->_loops = loops;
    return animation;
}

Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops)
{
    Animation* animation = create();
    for (AnimationFrame* frame : frames)
        animation->addFrame(frame);
    animation->_delayPerUnit = delayPerUnit;
    animation->_loops = loops;
    return animation;
}

Animation* Animation::clone() const
{
    Animation* copy = create();
    // The frames are cloned too, so changing a delay in the copy leaves this animation alone.
    // Going through addFrame also rebuilds the copy's total.
    for (const auto& frame : _frames)
        copy->addFrame(frame->clone());
    copy->_delayPerUnit = _delayPerUnit;
    copy->_loops = _loops;
    copy->_restoreOriginalFrame = _restoreOriginalFrame;
    return copy;
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    if (frame)
        addFrame(AnimationFrame::create(frame, 1.f));
}

void Animation::addSpriteFrameWithFile(const std::string& file)
{
    if (Texture2D* texture = TextureCache::getInstance()->addImage(file))
        addSpriteFrameWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect)
{
    if (texture)
        addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

void Animation::addFrame(AnimationFrame* frame)
{
    if (!frame)
        return;
    _frames.emplace_back(frame);
    // The units are read at this moment: calling setDelayUnits on the frame afterwards does not
    // change the total.
    _totalDelayUnits += frame->getDelayUnits();
}

}  // namespace engine
