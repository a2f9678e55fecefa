#pragma once
// A frame animation: frames each shown for their delay units times the delay per unit, played `loops`
// times (0 plays nothing). Restoring puts the sprite's frame from before the animation back at the end.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/sprite/AnimationFrame.h"

namespace engine
{
class SpriteFrame;

class Animation : public Ref
{
public:
    static Animation* create();
    // Each frame for one unit of `delayPerUnit` seconds.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit,
                             unsigned loops = 1);
    Animation* clone() const;

    // One more frame of one delay unit.
    void addSpriteFrame(SpriteFrame* frame);
    // A frame of the whole image file; ignored (TextureCache logs) when it cannot be loaded.
    void addSpriteFrameWithFile(const std::string& file);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);
    void addFrame(AnimationFrame* frame);

    const std::vector<RefPtr<AnimationFrame>>& getFrames() const { return _frames; }
    float getTotalDelayUnits() const { return _totalDelayUnits; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    // One loop, in seconds.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }
    unsigned getLoops() const { return _loops; }
    void setLoops(unsigned loops) { _loops = loops; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }

private:
    Animation() = default;

    std::vector<RefPtr<AnimationFrame>> _frames;
    float _totalDelayUnits = 0.f;
    float _delayPerUnit = 0.f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace engine
