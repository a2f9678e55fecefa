/*
 * Draws a percentage with five child sprites and turns touches into percent changes. The image
 * loaders all end in the SpriteFrame overload of loadTexture, which refreshes ball visibility and
 * layout; init creates the sprites, so it has to run first. Touches arrive through the listener
 * bound in init: onTouchBegan sets _pressed, the later handlers do nothing without it, and moveTo
 * converts the finger's place into a percent. setPercent itself never reports; the touch handlers
 * do.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/texture/TextureCache.h"
#include "engine/ui/TouchTarget.h"

namespace engine
{

Slider* Slider::create()
{
    auto* slider = new Slider();
    return autoreleasedOrNull(slider, slider->init());
}

Slider* Slider::create(const std::string& barTexture, const std::string& ballNormalTexture,
                       TextureResType type)
{
    Slider* slider = create();
    if (slider)
    {
        slider->loadBarTexture(barTexture, type);
        slider->loadSlidBallTextureNormal(ballNormalTexture, type);
    }
    return slider;
}

bool Slider::init()
{
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    _bar = Sprite::create();
    _progressBar = Sprite::create();
    // Anchored at the middle of its left edge, so the sprite grows and shrinks on the right only
    // when updateLayout changes its width.
    _progressBar->setAnchorPoint(Vec2(0.f, 0.5f));
    _ballNormal = Sprite::create();
    _ballPressed = Sprite::create();
    _ballDisabled = Sprite::create();
    // Negative orders keep the bar lowest with the progress bar over it; the balls at 1 are drawn
    // above both.
    addChild(_bar, -2);
    addChild(_progressBar, -1);
    for (Sprite* ball : {_ballNormal, _ballPressed, _ballDisabled})
        addChild(ball, 1);
    updateBallVisibility();
    _bar->setVisible(false);
    _progressBar->setVisible(false);

    _touchListener = TouchTarget::bind(this);
    return true;
}

// --- textures ------------------------------------------------------------------------------------------

SpriteFrame* Slider::frameFor(const std::string& name, TextureResType type)
{
    // A null frame makes loadTexture return early, so an empty name leaves the current image alone
    // and logs nothing.
    if (name.empty())
        return nullptr;
    if (type == TextureResType::PLIST)
    {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!frame)
            log("Slider: no sprite frame named [%s]", name.c_str());
        return frame;
    }
    return frameFor(TextureCache::getInstance()->addImage(name));
}

SpriteFrame* Slider::frameFor(Texture2D* texture)
{
    return texture ? SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize()))
                   : nullptr;
}

void Slider::loadTexture(Part part, const std::string& name, TextureResType type)
{
    loadTexture(part, frameFor(name, type));
}

void Slider::loadTexture(Part part, Texture2D* texture)
{
    loadTexture(part, frameFor(texture));
}

void Slider::loadTexture(Part part, SpriteFrame* frame)
{
    if (!frame)
        return;
    switch (part)
    {
        case Part::BAR:
            _bar->setSpriteFrame(frame);
            _bar->setVisible(true);
            // The bar's size becomes the slider's, which is the length that percentAt and
            // updateLayout measure along. The updateLayout call below then moves the other parts
            // to fit.
            setContentSize(_bar->getContentSize());
            break;
        case Part::PROGRESS_BAR:
            // Kept because updateLayout cuts the sprite's rectangle down; each new cut has to
            // start from the full frame, or successive cuts would add up.
            _progressFrame = frame;
            _progressBar->setSpriteFrame(frame);
            _progressBar->setVisible(true);
            break;
        case Part::BALL_NORMAL:
            _ballNormal->setSpriteFrame(frame);
            break;
        case Part::BALL_PRESSED:
            _ballPressed->setSpriteFrame(frame);
            break;
        case Part::BALL_DISABLED:
            _ballDisabled->setSpriteFrame(frame);
            break;
    }
    updateBallVisibility();
    updateLayout();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType type)
{
    loadSlidBallTextureNormal(normal, type);
    loadSlidBallTexturePressed(pressed, type);
    loadSlidBallTextureDisabled(disabled, type);
}

// --- state and layout ----------------------------------------------------------------------------------

void Slider::setPercent(int percent)
{
    _percent = std::clamp(percent, 0, 100);
    updateLayout();
}

void Slider::setEnabled(bool enabled)
{
    _enabled = enabled;
    updateBallVisibility();
}

Sprite* Slider::getShownBall() const
{
    // Disabled wins over pressed, and each state counts only when its image is loaded. A slider
    // with just a normal ball therefore shows that one in every state.
    if (!_enabled && _ballDisabled->getTexture())
        return _ballDisabled;
    if (_pressed && _ballPressed->getTexture())
        return _ballPressed;
    return _ballNormal;
}

void Slider::updateBallVisibility()
{
    Sprite* shown = getShownBall();
    // The texture test also hides the normal ball while it has no image, since getShownBall
    // returns it as the last resort.
    for (Sprite* ball : {_ballNormal, _ballPressed, _ballDisabled})
        ball->setVisible(ball == shown && ball->getTexture());
}

void Slider::updateLayout()
{
    const Size& size = getContentSize();
    float fraction = float(_percent) / 100.f;
    _bar->setPosition(Vec2(size.width / 2, size.height / 2));
    if (_progressFrame)
    {
        // The left part of the image, as wide as the percent.
        Rect rect = _progressFrame->getRect();
        // With a frame 200 wide and a percent of 25, the left 50 units of the image are shown.
        rect.size.width *= fraction;
        _progressBar->setTextureRect(rect, _progressFrame->isRotated(), rect.size);
        _progressBar->setPosition(Vec2(0.f, size.height / 2));
    }
    for (Sprite* ball : {_ballNormal, _ballPressed, _ballDisabled})
        ball->setPosition(Vec2(size.width * fraction, size.height / 2));
}

bool Slider::hitTest(const Vec2& local) const
{
    Sprite* ball = getShownBall();
    // The ball counts separately because it can reach past the bar: at 0 or 100 percent its
    // position is right on the bar's end.
    return Rect(Vec2(), getContentSize()).containsPoint(local) ||
           (ball->isVisible() && ball->getBoundingBox().containsPoint(local));
}

int Slider::percentAt(const Vec2& local) const
{
    float length = getContentSize().width;
    // Before a bar image gives the slider a width there is nothing to divide by, so the percent is
    // 0.
    if (length <= 0.f)
        return 0;
    // On a bar 250 wide, x = 101 gives 0.404 and so 40. Points beyond either end clamp to 0 or
    // 100, which lets a drag continue outside the bar.
    return int(std::lround(std::clamp(local.x / length, 0.f, 1.f) * 100.f));
}

// --- touches -------------------------------------------------------------------------------------------

void Slider::report(EventType type)
{
    if (!_callback)
        return;
    // Called through a copy, because the listener may call addEventListener and so replace
    // _callback while it is still running.
    Callback running = _callback;
    running(this, type);
}

bool Slider::moveTo(Touch* touch)
{
    int percent = percentAt(convertToNodeSpace(touch->getLocation()));
    // Finger movement within the same whole percent returns false, so the handlers send no
    // repeated change reports.
    if (percent == _percent)
        return false;
    setPercent(percent);
    return true;
}

bool Slider::onTouchBegan(Touch* touch, Event* event)
{
    // The _pressed test refuses a second finger while one is already dragging. Returning false
    // leaves the touch unclaimed.
    if (_pressed || !_enabled || !TouchTarget::isShownInTree(this) ||
        !hitTest(convertToNodeSpace(touch->getLocation())))
        return false;
    // Holds a reference for the length of the handler, since a listener may release the slider
    // while code here still reads its members.
    RefPtr<Slider> self(this);
    _pressed = true;
    updateBallVisibility();
    // The percent moves before the down report, so a listener already reads the new value there;
    // the change report follows it.
    bool changed = moveTo(touch);
    report(EventType::ON_SLIDEBALL_DOWN);
    // The down listener may have taken the slider out of the scene; onExit then cleared _pressed,
    // and the drag must stay silent.
    if (changed && _pressed)
        report(EventType::ON_PERCENTAGE_CHANGED);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event)
{
    if (!_pressed)
        return;
    RefPtr<Slider> self(this);
    if (moveTo(touch))
        report(EventType::ON_PERCENTAGE_CHANGED);
}

void Slider::onTouchEnded(Touch* touch, Event* event)
{
    if (!_pressed)
        return;
    RefPtr<Slider> self(this);
    if (moveTo(touch))
        report(EventType::ON_PERCENTAGE_CHANGED);
    // Tested again because the change listener above may have ended the drag through onExit.
    if (_pressed)
        endDrag(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event)
{
    if (!_pressed)
        return;
    RefPtr<Slider> self(this);
    endDrag(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::endDrag(EventType type)
{
    // Cleared before the report, so a listener asking isPressed gets false and sees the ball
    // already switched back.
    _pressed = false;
    updateBallVisibility();
    report(type);
}

void Slider::onExit()
{
    // Quietly: the listener may belong to a screen that is being torn down.
    _pressed = false;
    updateBallVisibility();
    Node::onExit();
}

}  // namespace engine
