/*
 * Turns plain calls into touch, key and mouse events, each built on the stack and dispatched
 * before the call returns, so handlers must not keep the event. Touch calls meet in touches(),
 * which keeps one Touch per finger id while the finger is down. Moves and buttons meet in
 * dispatchMouse(), which remembers the mouse location to give the next event its previous one.
 * State is updated before the dispatch, so a handler that calls back into the injector sees the
 * new state.
 */
#include "engine/event/InputInjector.h"

#include "engine/base/Assert.h"
#include "engine/director/Director.h"
#include "engine/director/View.h"
#include "engine/event/EventDispatcher.h"

namespace engine
{

InputInjector::InputInjector(EventDispatcher& dispatcher) : _dispatcher(dispatcher) {}

InputInjector& InputInjector::current()
{
    Director* director = Director::getInstance();
    TD_ASSERT(director != nullptr);
    return director->getEventDispatcher()->getInputInjector();
}

// --- touches ----------------------------------------------------------------------------------------------

void InputInjector::touchBegan(int id, const Vec2& location)
{
    touches(EventTouch::EventCode::BEGAN, {{id, location}});
}

void InputInjector::touchMoved(int id, const Vec2& location)
{
    touches(EventTouch::EventCode::MOVED, {{id, location}});
}

void InputInjector::touchEnded(int id, const Vec2& location)
{
    touches(EventTouch::EventCode::ENDED, {{id, location}});
}

void InputInjector::touchCancelled(int id, const Vec2& location)
{
    touches(EventTouch::EventCode::CANCELLED, {{id, location}});
}

void InputInjector::touches(EventTouch::EventCode code, const std::vector<TouchPoint>& points)
{
    // Retained here too: a handler may end the same finger again from inside the dispatch.
    std::vector<RefPtr<Touch>> batch;
    for (const TouchPoint& point : points)
    {
        auto known = _touches.find(point.id);
        if (code == EventTouch::EventCode::BEGAN)
        {
            // Also catches an id listed twice in one began: the first entry has already put it in
            // _touches.
            if (known != _touches.end())
                continue;
            Touch* touch = Touch::create(point.id, point.location);
            // Touch::create returns an autoreleased object; the entry in the map is what keeps it
            // for the finger's later events.
            _touches.emplace(point.id, touch);
            batch.emplace_back(touch);
            continue;
        }
        if (known == _touches.end())
            continue;
        // Ended and cancelled move the finger too: last at (5, 5) and ended at (8, 5), the touch
        // reports a delta of (3, 0).
        known->second->moveTo(point.location);
        batch.push_back(known->second);
    }
    if (batch.empty())
        return;
    // Taken out before the dispatch, so handlers find the finger up and may begin the same id
    // anew.
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED)
        for (const auto& touch : batch)
            _touches.erase(touch->getId());
    EventTouch event(code, std::vector<Touch*>(batch.begin(), batch.end()));
    _dispatcher.dispatchEvent(&event);
}

void InputInjector::tap(const Vec2& location, int id)
{
    touchBegan(id, location);
    touchEnded(id, location);
}

void InputInjector::drag(const std::vector<Vec2>& path, int id)
{
    if (path.empty())
        return;
    touchBegan(id, path.front());
    // A path A, B, C gives began A, moved B, moved C, ended C, so the ended has no delta; a path
    // of one point is a tap.
    for (size_t i = 1; i < path.size(); ++i)
        touchMoved(id, path[i]);
    touchEnded(id, path.back());
}

void InputInjector::cancelAllTouches()
{
    // Collected first, because touches() erases from the map. With no finger down the list is
    // empty and no event goes out.
    std::vector<TouchPoint> points;
    for (const auto& [id, touch] : _touches)
        points.push_back({id, touch->getLocation()});
    touches(EventTouch::EventCode::CANCELLED, points);
}

// --- keys -------------------------------------------------------------------------------------------------

void InputInjector::keyPressed(EventKeyboard::KeyCode code)
{
    EventKeyboard event(code, true);
    _dispatcher.dispatchEvent(&event);
}

void InputInjector::keyReleased(EventKeyboard::KeyCode code)
{
    EventKeyboard event(code, false);
    _dispatcher.dispatchEvent(&event);
}

void InputInjector::keyTyped(EventKeyboard::KeyCode code)
{
    keyPressed(code);
    keyReleased(code);
}

// --- mouse ------------------------------------------------------------------------------------------------

void InputInjector::mouseMove(const Vec2& location)
{
    dispatchMouse(EventMouse::MouseEventType::MOVE, location, EventMouse::MouseButton::NONE);
}

void InputInjector::mouseDown(const Vec2& location, EventMouse::MouseButton button)
{
    dispatchMouse(EventMouse::MouseEventType::DOWN, location, button);
}

void InputInjector::mouseUp(const Vec2& location, EventMouse::MouseButton button)
{
    dispatchMouse(EventMouse::MouseEventType::UP, location, button);
}

void InputInjector::mouseScroll(float scrollX, float scrollY)
{
    EventMouse event(EventMouse::MouseEventType::SCROLL);
    // Both locations are the current one, so a wheel step has no delta; the button stays NONE.
    event.setLocation(_mouseLocation);
    event.setPreviousLocation(_mouseLocation);
    event.setScrollData(scrollX, scrollY);
    _dispatcher.dispatchEvent(&event);
}

void InputInjector::dispatchMouse(EventMouse::MouseEventType type, const Vec2& location,
                                  EventMouse::MouseButton button)
{
    EventMouse event(type);
    event.setPreviousLocation(_mouseLocation);
    event.setLocation(location);
    event.setMouseButton(button);
    // Overwritten only after the event took the old value: from (10, 10), a press at (12, 10) has
    // a delta of (2, 0).
    _mouseLocation = location;
    _dispatcher.dispatchEvent(&event);
}

// --- window pixels ----------------------------------------------------------------------------------------

Vec2 InputInjector::frameToDesign(const Vec2& framePoint)
{
    Director* director = Director::getInstance();
    View* view = director ? director->getOpenGLView() : nullptr;
    return view ? view->frameToDesign(framePoint) : framePoint;
}

void InputInjector::frameTouch(EventTouch::EventCode code, int id, const Vec2& framePoint)
{
    touches(code, {{id, frameToDesign(framePoint)}});
}

void InputInjector::frameMouse(EventMouse::MouseEventType type, const Vec2& framePoint,
                               EventMouse::MouseButton button)
{
    if (type == EventMouse::MouseEventType::SCROLL)
        return;
    if (type == EventMouse::MouseEventType::MOVE)
        button = EventMouse::MouseButton::NONE;
    dispatchMouse(type, frameToDesign(framePoint), button);
}

}  // namespace engine
