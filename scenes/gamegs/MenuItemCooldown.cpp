/*
 * Builds a recharging button out of a menu item, a progress overlay and a stored action sequence.
 * The overlay lies on the disabled image, so the fill is seen while the button is disabled. Each
 * run plays a copy of the sequence, which disables the button, fills the overlay, enables the
 * button and ends in onFull with its burst. Stopping cuts this short and leaves the button empty
 * and disabled.
 */
#include "scenes/gamegs/MenuItemCooldown.h"

#include <vector>

#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/TransformActions.h"
#include "engine/sprite/Animate.h"
#include "engine/sprite/Animation.h"
#include "engine/sprite/ProgressFromTo.h"
#include "ml/Animation.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/ImageManager.h"

namespace
{
// Opacity runs from 0 to 255, so these are roughly 36 and 50 percent.
const uint8_t kOverlayOpacity = 92;
const uint8_t kBackOpacity = 128;
// The charged burst: its short run, and the long one that a full build adds.
const int kShortBurstFrames = 7;
const int kLongBurstFrames = 17;
const float kBurstDuration = 0.5f;
const int kBurstZ = 99;
}  // namespace

MenuItemCooldown::MenuItemCooldown() = default;

MenuItemCooldown::~MenuItemCooldown() = default;

bool MenuItemCooldown::init(const std::string& backImage, const std::string& frontImage, float duration,
                            const engine::MenuCallback& callback, const std::string& cancelImage)
{
    if (!initWithNormalImage(frontImage, "", backImage, "", "", callback))
        return false;
    _duration = duration;
    if (!frontImage.empty())
        makeOverlay(frontImage);
    // Must follow makeOverlay: the sequence is built around the overlay if there is one, and
    // around a plain delay if not.
    makeCooldownAction();
    if (!cancelImage.empty() && cancelImage != _cancelImage)
        makeCancel(cancelImage);
    return true;
}

void MenuItemCooldown::makeOverlay(const std::string& frontImage)
{
    _overlay = engine::ProgressTimer::create(ImageManager::sprite(frontImage).ptr());
    _overlay->setName("overlay");
    _overlay->setOpacity(kOverlayOpacity);
    _overlay->setType(engine::ProgressTimer::Type::BAR);
    // Grows from the bottom edge upwards.
    _overlay->setMidpoint(engine::Vec2(0.5f, 0.f));
    // Only the height changes with the percentage; the width stays full.
    _overlay->setBarChangeRate(engine::Vec2(0, 1));
    _overlay->setAnchorPoint(engine::Vec2(0, 0));
    _overlay->setPercentage(0);
    if (engine::Node* back = getDisabledImage())
    {
        back->addChild(_overlay, 1);
        back->setOpacity(kBackOpacity);
    }
}

void MenuItemCooldown::makeCooldownAction()
{
    auto disable = engine::CallFunc::create([this] { setEnabled(false); });
    // The sequence runs on the button while the progress belongs to the overlay, so the fill is
    // wrapped to act on that other node. Without an overlay a delay of the same length keeps the
    // timing. The cast gives both branches one type.
    auto fill = _overlay ? static_cast<engine::FiniteTimeAction*>(engine::TargetedAction::create(
                               _overlay, engine::ProgressFromTo::create(_duration, 0, 100)))
                         : engine::DelayTime::create(_duration);
    auto enable = engine::CallFunc::create([this] { setEnabled(true); });
    auto full = engine::CallFunc::create([this] { onFull(); });
    // The steps run strictly in turn, so the button is already enabled when onFull is called.
    _cooldown = engine::Sequence::create(disable, fill, enable, full);
}

void MenuItemCooldown::makeCancel(const std::string& cancelImage)
{
    // A new mark replaces the old one, which would otherwise stay on the button as a second child.
    if (_cancel)
        _cancel->removeFromParent();
    _cancelImage = cancelImage;
    _cancel = ImageManager::sprite(cancelImage);
    _cancel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Centres the mark on the front image: for an image of 80 by 60 it sits at 40, 30.
    if (engine::Node* normal = getNormalImage())
        _cancel->setPosition(normal->getContentSize().width / 2, normal->getContentSize().height / 2);
    _cancel->setVisible(false);
    addChild(_cancel, 2);
}

void MenuItemCooldown::run()
{
    showCancel(false);
    stopAction(_cooldown);
    if (_overlay)
        _overlay->stopAllActions();
    _running = true;
    // Runs a clone, so the stored sequence stays a template for the next cool-down.
    runAction(_cooldown->clone());
}

void MenuItemCooldown::stop()
{
    showCancel(false);
    // Also ends a running cool-down before its last steps, so neither the enabling nor onFull
    // follows.
    stopAllActions();
    if (_overlay)
    {
        _overlay->stopAllActions();
        _overlay->setPercentage(0);
    }
    _running = false;
    setEnabled(false);
}

void MenuItemCooldown::showCancel(bool on)
{
    _active = on;
    if (_cancel)
        _cancel->setVisible(on);
    // The label depends on the fill and not on the mark: it is hidden at 99 and shown at 100. It
    // is brought up to date only when this method runs.
    if (getLabelNormal() && _overlay)
        getLabelNormal()->setVisible(_overlay->getPercentage() >= 100);
}

void MenuItemCooldown::setPercentage(float percent)
{
    if (_overlay)
        _overlay->setPercentage(percent);
}

float MenuItemCooldown::getPercentage() const
{
    // Without an overlay there is nothing to measure, and the result is 0 even during a cool-down.
    return _overlay ? _overlay->getPercentage() : 0.f;
}

void MenuItemCooldown::onFull()
{
    // Cleared before the burst, which may be skipped, so the state does not depend on the
    // pictures.
    _running = false;
    playFullAnimation();
}

void MenuItemCooldown::playFullAnimation()
{
    if (_animationOnFull.empty() || !getNormalImage())
        return;
    const std::string prefix = "buttoln_skills::button_" + _animationOnFull + "_";
    const int last = Config::shared().get<bool>("desertBuild") ? kShortBurstFrames : kLongBurstFrames;
    std::vector<std::string> frames;
    // Frame numbers start at 1 and are padded to four digits, so the short run goes from 0001 to
    // 0007.
    for (int i = 1; i <= last; ++i)
        frames.push_back(prefix + paddedIndex(i, 4) + ".png");
    // A missing first frame means no burst at all; the later frames are not checked here.
    if (!ImageManager::shared().spriteFrame(frames.front()))
        return;
    IntrusivePtr<engine::Sprite> burst = ImageManager::sprite(frames.front());
    // The sprite removes itself after the last frame. Otherwise each full charge would leave one
    // more on the front image.
    burst->runAction(engine::Sequence::create(engine::Animate::create(createAnimation(frames, kBurstDuration)),
                                              engine::RemoveSelf::create()));
    engine::Node* normal = getNormalImage();
    // Nudged 1.5 to the right and 1.5 down from the centre: 41.5, 28.5 on an image of 80 by 60.
    burst->setPosition(normal->getContentSize().width / 2 + 1.5f, normal->getContentSize().height / 2 - 1.5f);
    normal->addChild(burst, kBurstZ);
}

void MenuItemCooldown::selected()
{
    mlMenuItem::selected();
    scaleCancel(0.8f, 0.3f);
}

void MenuItemCooldown::unselected()
{
    mlMenuItem::unselected();
    scaleCancel(1.f, 0.2f);
}

void MenuItemCooldown::scaleCancel(float scale, float duration)
{
    if (!_cancel || !getScaleEffect())
        return;
    // A quick tap releases the button while the press scaling still runs. Stopping it by tag keeps
    // the two from pulling at the same scale and leaves other actions of the mark alone.
    _cancel->stopActionByTag(kCancelScaleTag);
    engine::Action* action = engine::EaseIn::create(engine::ScaleTo::create(duration, scale), 2.f);
    action->setTag(kCancelScaleTag);
    _cancel->runAction(action);
}

// The three overlay properties are handled only if an overlay exists; otherwise they go to the
// base item like the rest. Each value of "radialtype" other than "radial" gives a bar.
bool MenuItemCooldown::setProperty(const std::string& name, const std::string& value)
{
    if (name == "radialtype" && _overlay)
    {
        _overlay->setType(value == "radial" ? engine::ProgressTimer::Type::RADIAL
                                            : engine::ProgressTimer::Type::BAR);
        return true;
    }
    if (name == "midpoint" && _overlay)
    {
        _overlay->setMidpoint(strTo<engine::Point>(value));
        return true;
    }
    if (name == "barchangerate" && _overlay)
    {
        _overlay->setBarChangeRate(strTo<engine::Point>(value));
        return true;
    }
    return mlMenuItem::setProperty(name, value);
}
