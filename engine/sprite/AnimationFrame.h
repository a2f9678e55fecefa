#pragma once
// One step of a frame animation: the sprite frame shown and for how many delay units.
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine
{

class AnimationFrame : public Ref
{
public:
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo = {});
    AnimationFrame* clone() const;

    SpriteFrame* getSpriteFrame() const { return _spriteFrame.get(); }
    void setSpriteFrame(SpriteFrame* frame) { _spriteFrame = frame; }
    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float units) { _delayUnits = units; }
    // Free data travelling with the frame.
    const ValueMap& getUserInfo() const { return _userInfo; }
    void setUserInfo(const ValueMap& info) { _userInfo = info; }

private:
    AnimationFrame() = default;

    RefPtr<SpriteFrame> _spriteFrame;
    float _delayUnits = 1.f;
    ValueMap _userInfo;
};

}  // namespace engine
