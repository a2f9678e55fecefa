/*
 * Marks where a wave will come from: the icon follows a map point, held inside the screen's
 * margins, and an arrow points to the spot when it lies outside them. update drives everything
 * from one clock, _elapsed: the icon starts hidden, appears after _showAfter, then fills its ring
 * for _duration and finally clicks itself. A tap and the end of the countdown both go through
 * on_click, which calls the callback once at most.
 */
#include "scenes/gamegs/WaveIcon.h"

#include <algorithm>

#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/MoveActions.h"
#include "engine/action/RepeatActions.h"
#include "engine/action/TransformActions.h"
#include "engine/director/Director.h"
#include "ml/Config.h"
#include "ml/Geometry.h"
#include "ml/ImageManager.h"
#include "ml/Resources.h"
#include "scenes/gamegs/GameLayer.h"

namespace
{
const float kArrowOffset = 35;
const float kArrowSwing = 10;
const float kPulseScale = 1.05f;
const float kHalfBeat = 0.5f;
// The route type of flyers: their icon shows a plane.
const unsigned kSkyRoute = 2;

std::string image(const std::string& name)
{
    return Config::shared().get("resourceGameSceneFolder") + name;
}
}  // namespace

WaveIcon::WaveIcon() = default;

WaveIcon::~WaveIcon() = default;

bool WaveIcon::init(GameLayer* layer, const engine::Point& mapPosition, float delay, float cooldown,
                    const Callback& callback, unsigned routeType)
{
    if (!engine::Menu::init())
        return false;
    _layer = layer;
    _mapPosition = mapPosition;
    _duration = delay;
    // The shorter of the two times decides: a delay of 5 and a cooldown of 3 show the icon once
    // the clock passes 3, while the countdown still lasts 5.
    _showAfter = std::min(delay, cooldown);
    _callback = callback;
    setName("waveicon");
    build(routeType);
    setVisible(false);
    place();
    return true;
}

void WaveIcon::build(unsigned routeType)
{
    const std::string iconImage = image(routeType == kSkyRoute ? "wave_direction0.png" : "wave_direction1.png");
    _icon = mlMenuItem::create(iconImage, [this](engine::Ref* sender) { on_click(sender); });
    _icon->setName("icon");
    _icon->setSound(kSoundGameWaveIcon);
    addChild(_icon);
    // Both steps scale to fixed values, so the endless beat cannot drift away from 1.
    _icon->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(kHalfBeat, kPulseScale), engine::ScaleTo::create(kHalfBeat, 1.f))));

    _arrowHolder = engine::Node::create();
    _arrowHolder->setName("arrow");
    addChild(_arrowHolder, -1);
    if (ImageManager::exists(image("wave_direction2.png")))
    {
        IntrusivePtr<engine::Sprite> arrow = ImageManager::sprite(image("wave_direction2.png"));
        // The arrow sits off the holder's centre, so turning the holder carries it round the icon
        // while it keeps pointing outwards.
        arrow->setPosition(kArrowOffset, 0);
        // The two moves are relative and cancel out: the arrow goes from 35 to 45 and back,
        // however often it repeats.
        auto there = engine::EaseInOut::create(engine::MoveBy::create(kHalfBeat, engine::Vec2(kArrowSwing, 0)), 2);
        auto back = engine::EaseInOut::create(engine::MoveBy::create(kHalfBeat, engine::Vec2(-kArrowSwing, 0)), 2);
        arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(there, back)));
        _arrowHolder->addChild(arrow);
    }
    if (ImageManager::exists(image("wave_direction3.png")))
    {
        _ring = engine::ProgressTimer::create(ImageManager::sprite(image("wave_direction3.png")).ptr());
        _ring->setType(engine::ProgressTimer::Type::RADIAL);
        _ring->setPercentage(0);
        const engine::Size& size = _icon->getContentSize();
        _ring->setPosition(size.width / 2, size.height / 2);
        // As a child of the icon the ring beats along with it, which is why its centre is given in
        // the icon's own coordinates.
        _icon->addChild(_ring, 1);
    }
}

void WaveIcon::place()
{
    // Without a parent there is no space to convert the point into; a later update places the
    // icon.
    if (!_layer || !getParent())
        return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Point world = _layer->getObjectsNode()->convertToWorldSpace(_mapPosition);
    const engine::Point truePosition = getParent()->convertToNodeSpace(world);
    // On a screen 1000 wide with a margin of 50, a point at x = 1200 puts the icon at 950, and the
    // arrow gets the direction of the 250 left over. std::clamp needs its lower bound not above
    // the upper, so the screen must measure at least two margins each way.
    const engine::Point clamped(std::clamp(truePosition.x, kMarginX, visible.width - kMarginX),
                                std::clamp(truePosition.y, kMarginY, visible.height - kMarginY));
    setPosition(clamped);
    // When the point is inside the margins the difference is a zero vector, which has no direction
    // to turn to.
    if (truePosition != clamped)
        _arrowHolder->setRotation(getDirectionByVector(truePosition - clamped));
    _arrowHolder->setVisible(truePosition != clamped);
}

void WaveIcon::update(float dt)
{
    place();
    // The clock is compared before dt is added, and strictly: with _showAfter at 0 the first
    // update leaves the icon hidden and the second shows it.
    if (_elapsed > _showAfter && !isVisible())
    {
        setVisible(true);
        startCountdown();
    }
    if (_countdownStarted && _duration > 0 && _ring && !_clicked)
    {
        const float progress = (_elapsed - _countdownStart) / _duration;
        _ring->setPercentage(std::min(100.f, progress * 100.f));
    }
    // The countdown runs from the appearance, not from the creation: shown at 3.1 with a duration
    // of 5, the icon clicks itself at about 8.1. A duration of 0 or less never does, and waits for
    // a tap.
    if (_countdownStarted && _duration > 0 && !_clicked && _elapsed - _countdownStart >= _duration)
    {
        // Added here because the return skips the addition at the end, and the callback is given
        // the clock. Nothing touches the icon after on_click, as the callback may have let it go.
        _elapsed += dt;
        on_click(this);
        return;
    }
    _elapsed += dt;
}

void WaveIcon::startCountdown()
{
    _countdownStarted = true;
    _countdownStart = _elapsed;
    // With no time to count, the ring is shown full from the start.
    if (_ring && _duration <= 0)
        _ring->setPercentage(100);
}

void WaveIcon::on_click(engine::Ref* sender)
{
    if (_clicked)
        return;
    // Set before the callback, so that a click arriving while it runs is ignored. The reference
    // below keeps the icon alive if the callback removes it.
    _clicked = true;
    IntrusivePtr<WaveIcon> keep(this);
    if (_callback)
        _callback(this, _elapsed, _duration);
}

void WaveIcon::setActive(bool on)
{
    // The clock is only ever moved forward: with _showAfter at 3, a clock of 1 becomes 3 and one
    // of 7 stays. The showing itself is left to update.
    _elapsed = std::max(_showAfter, _elapsed);
}
