/*
 * Turns touches, the wheel and the cursor into a wanted scale and position, kept apart from those
 * of the node itself. Gestures and the wheel go through setScroll(), which fits the scale first
 * and then the position within the limits that scale allows. They show on screen when update()
 * copies the wanted values to the layer. The touch methods share two finger slots and _touchState,
 * while the mouse listener made in init() feeds the wheel and hover handlers.
 */
#include "ml/Scroller.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerMouse.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/event/Touch.h"
#include "ml/EdgeHover.h"

namespace
{
// How far a pan (or a change of finger distance) must go to count as a scroll.
const float kMoveThreshold = 50.f;
const float kWheelZoomStep = 0.2f;

bool isSameTouch(const engine::Touch* kept, const engine::Touch* touch)
{
    return kept && (kept == touch || kept->getId() == touch->getId());
}
}  // namespace

Scroller::Scroller() = default;

Scroller::~Scroller() = default;

bool Scroller::init()
{
    if (!engine::Layer::init())
        return false;
    _scrollScale = getScale();
    _scrollPosition = getPosition();
    _windowSize = engine::Director::getInstance()->getWinSize();

    _touchListener = engine::EventListenerTouchAllAtOnce::create();
    _touchListener->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e)
    { onTouchesBegan(t, e); };
    _touchListener->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e)
    { onTouchesMoved(t, e); };
    _touchListener->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e)
    { onTouchesEnded(t, e); };
    _touchListener->onTouchesCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event* e)
    { onTouchesCancelled(t, e); };
    eventDispatcher().addEventListenerWithSceneGraphPriority(_touchListener, this);

    _mouseListener = engine::EventListenerMouse::create();
    _mouseListener->onMouseScroll = [this](engine::EventMouse* event) { onMouseScroll(event); };
    _mouseListener->onMouseDown = [this](engine::EventMouse*) { _mousePressed = true; };
    _mouseListener->onMouseUp = [this](engine::EventMouse*) { _mousePressed = false; };
    _mouseListener->onMouseMove = [this](engine::EventMouse* event) { onMouseMove(event->getLocation()); };
    eventDispatcher().addEventListenerWithSceneGraphPriority(_mouseListener, this);
    return true;
}

// --- gestures ------------------------------------------------------------------------------------------

bool Scroller::touchesBegan(const std::vector<engine::Touch*>& touches)
{
    for (engine::Touch* touch : touches)
    {
        // A finger already held is skipped; otherwise the same touch handed in twice would turn a
        // pan into a pinch with itself.
        if (isSameTouch(_touchA, touch) || isSameTouch(_touchB, touch))
            continue;
        if (_touchState == 0)
        {
            if (!_touchA)
            {
                _touchA = touch;
                _locationA = touch->getLocation();
            }
            else
            {
                _touchB = touch;
                _locationB = touch->getLocation();
            }
            _touchState = 1;
            _startPosition = _scrollPosition;
            // Cleared when a gesture starts and not by a second finger, so the result is still
            // there for touchesEnded() to report.
            _moved = false;
        }
        else if (_touchState == 1)
        {
            (_touchA ? _touchB : _touchA) = touch;
            _locationA = _touchA->getLocation();
            _locationB = _touchB->getLocation();
            _distance = _startDistance = _locationA.distance(_locationB);
            _touchState = 2;
        }
    }
    return _moved;
}

bool Scroller::touchesMoved(const std::vector<engine::Touch*>& touches)
{
    if (_touchState == 1)
    {
        // After a pinch the finger left may be in either slot. The pinch kept its last location up
        // to date, so the pan goes on without a jump.
        engine::Touch* touch = _touchA ? _touchA.ptr() : _touchB.ptr();
        engine::Vec2& last = _touchA ? _locationA : _locationB;
        if (!touch)
            return _moved;
        _scrollPosition += touch->getLocation() - last;
        last = touch->getLocation();
        // With the position as its own pivot, the scaling term in setScroll() is zero and the call
        // just fits the position.
        setScroll(_scrollScale, _scrollPosition);
        if (_startPosition.distance(_scrollPosition) > kMoveThreshold)
            _moved = true;
    }
    else if (_touchState == 2 && _touchA && _touchB)
    {
        _locationA = _touchA->getLocation();
        _locationB = _touchB->getLocation();
        engine::Vec2 middle = (_locationA + _locationB) / 2;
        // The zoom follows the ratio to the previous event, not to the start: fingers going from
        // 100 to 110 units apart take scale 1 to 1.1.
        float distance = _locationA.distance(_locationB);
        // Fingers that stood on one point give no ratio to zoom by.
        if (_zoomEnabled && _distance > 0.f)
            setScroll(_scrollScale * distance / _distance, middle);
        _distance = distance;
        if (std::fabs(_startDistance - distance) > kMoveThreshold)
            _moved = true;
    }
    return _moved;
}

bool Scroller::touchesEnded(const std::vector<engine::Touch*>& touches)
{
    for (engine::Touch* touch : touches)
    {
        bool isA = isSameTouch(_touchA, touch);
        if (!isA && !isSameTouch(_touchB, touch))
            continue;
        // Lifting one of two fingers frees its slot and the other goes on panning. When both come
        // in one call, the second pass ends the gesture.
        if (_touchState == 2)
        {
            (isA ? _touchA : _touchB).reset();
            _touchState = 1;
        }
        else
        {
            forgetTouches();
            _touchState = 0;
        }
    }
    return _moved;
}

void Scroller::touchesCancelled()
{
    _touchState = 0;
    forgetTouches();
}

void Scroller::touchesCancelled(const std::vector<engine::Touch*>&)
{
    touchesCancelled();
}

void Scroller::forgetTouches()
{
    _touchA.reset();
    _touchB.reset();
}

// --- fitting -------------------------------------------------------------------------------------------

void Scroller::setVisibled(const engine::Size& size)
{
    _visible = size;
    setContentSize(size);
}

void Scroller::setScroll(float scale, const engine::Vec2& pivot)
{
    float fitted = fitScale(scale);
    // Example: position -100, pivot 100, scale 1 to 2 gives (-100 - 100) / 1 * 2 + 100 = -300. The
    // content point under the pivot is 200 both before (200 / 1) and after (400 / 2). The scale in
    // use must not be 0.
    engine::Vec2 position = (_scrollPosition - pivot) / _scrollScale * fitted + pivot;
    _scrollPosition = fitPosition(position, fitted);
    _scrollScale = fitted;
}

float Scroller::fitScale(float scale) const
{
    float byWidth = _content.width != 0 ? _visible.width / _content.width : 1.f;
    float byHeight = _content.height != 0 ? _visible.height / _content.height : 1.f;
    // The larger ratio covers both sides: a 1000 x 600 window over 2000 x 1000 content gives 0.5
    // and 0.6, so 0.6 is the least. The maximum is applied last and wins if it is smaller than
    // that.
    return std::min(std::max(scale, std::max(byWidth, byHeight)), _maxScale);
}

engine::Vec2 Scroller::fitPosition(const engine::Vec2& position) const
{
    return fitPosition(position, getScale());
}

engine::Vec2 Scroller::fitPosition(const engine::Vec2& position, float scale) const
{
    float total = scale;
    for (const engine::Node* node = getParent(); node; node = node->getParent())
        total *= std::fabs(node->getScaleX());
    // With 1000 visible and 2000 of content at total scale 1 the limit is -1000: -1200 becomes
    // -1000 and 50 becomes 0. Content smaller than the window gives a positive limit, and the
    // position ends at 0.
    engine::Vec2 lower(_visible.width - _content.width * total, _visible.height - _content.height * total);
    return engine::Vec2(std::min(0.f, std::max(lower.x, position.x)),
                        std::min(0.f, std::max(lower.y, position.y)));
}

// --- node ----------------------------------------------------------------------------------------------

void Scroller::setPosition(const engine::Vec2& position)
{
    // Stored as the wanted position too, or the next update() would undo the move.
    _scrollPosition = fitPosition(position);
    engine::Layer::setPosition(_scrollPosition);
}

void Scroller::onEnter()
{
    engine::Layer::onEnter();
    scheduleUpdate();
    setScroll(_scrollScale, _scrollPosition);
    _touchState = 0;
}

void Scroller::onExit()
{
    _touchState = 0;
    forgetTouches();
    engine::Layer::onExit();
}

void Scroller::update(float dt)
{
    // The scale goes first because setPosition() fits with the layer's current scale.
    setScale(_scrollScale);
    // A held button stops the hover. Speed is per second: direction 1 at velocity 300 moves 5
    // units in 1/60 s.
    if (_mouseHoverEnabled && !_mousePressed)
        _scrollPosition += _hoverDirection * (dt * _velocity);
    _scrollPosition += _keyboardDirection * (dt * _velocity);
    setPosition(_scrollPosition);
}

// --- mouse ---------------------------------------------------------------------------------------------

void Scroller::onMouseScroll(engine::EventMouse* event)
{
    if (!_zoomEnabled)
        return;
    setScroll(_scrollScale + kWheelZoomStep * event->getScrollY(), event->getLocation());
}

void Scroller::onMouseMove(const engine::Vec2& cursor)
{
    // Kept up to date even with hover off; update() decides whether it is used.
    _hoverDirection.x = edgeHoverFactor(cursor.x, _windowSize.width, _border, _velocity);
    _hoverDirection.y = edgeHoverFactor(cursor.y, _windowSize.height, _border, _velocity);
}
