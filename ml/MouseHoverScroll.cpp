/*
 * Turns mouse moves into two stored speed factors and applies them to the node frame by frame. The
 * factors have to be stored because a cursor resting at an edge sends no further moves, yet the
 * scrolling must go on.
 */
#include "ml/MouseHoverScroll.h"

#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerMouse.h"
#include "engine/node/Node.h"
#include "engine/scheduler/Scheduler.h"
#include "ml/EdgeHover.h"

namespace
{
const int kMousePriority = -9999;
const char* const kScheduleKey = "MouseHoverScroll";
}  // namespace

MouseHoverScroll::MouseHoverScroll() = default;

MouseHoverScroll::~MouseHoverScroll()
{
    engine::Director* director = engine::Director::getInstance();
    // The director may already be gone at shutdown. Otherwise both registrations must be undone,
    // as their lambdas hold a bare pointer to this object.
    if (!director)
        return;
    director->getScheduler()->unschedule(kScheduleKey, this);
    director->getEventDispatcher()->removeEventListener(_listener);
}

void MouseHoverScroll::onCreate()
{
    engine::Director* director = engine::Director::getInstance();
    _visibleSize = director->getVisibleSize();
    _listener = engine::EventListenerMouse::create();
    _listener->onMouseMove = [this](engine::EventMouse* event) { onMouseMove(event->getLocation()); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(_listener, kMousePriority);
    director->getScheduler()->schedule([this](float dt) { update(dt); }, this, 0.f, false, kScheduleKey);
}

void MouseHoverScroll::setNode(engine::Node* node)
{
    _node = node;
}

void MouseHoverScroll::onMouseMove(const engine::Vec2& cursor)
{
    _horizontal = edgeHoverFactor(cursor.x, _visibleSize.width, _border, _velocity);
    _vertical = edgeHoverFactor(cursor.y, _visibleSize.height, _border, _velocity);
}

void MouseHoverScroll::update(float dt)
{
    if (!_enabled || !_node || !_scroller)
        return;
    // A factor of 0.5 at velocity 300 and a frame of 0.02 seconds moves the node 3 units;
    // fitPosition then corrects the result.
    engine::Vec2 position = _node->getPosition() + engine::Vec2(_horizontal, _vertical) * (dt * _velocity);
    _node->setPosition(_scroller->fitPosition(position, _visibleSize));
}
