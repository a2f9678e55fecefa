#pragma once
// Feeds input into a dispatcher the way a platform does: keeps each finger's Touch from began to ended
// (so handlers see previous and start locations) and follows the mouse. The desktop window, the headless
// driver and tests use it. Points are in design coordinates (origin bottom-left, y up) except where a name
// says frame: window pixels, origin top-left, y down.
#include <map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventMouse.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"

namespace engine
{
class EventDispatcher;

class InputInjector
{
public:
    struct TouchPoint
    {
        int id = 0;
        Vec2 location;
    };

    explicit InputInjector(EventDispatcher& dispatcher);
    // The injector of the director's dispatcher.
    static InputInjector& current();

    // --- touches -------------------------------------------------------------------------------------
    // A began for a finger already down is ignored, and so is any other phase for a finger not down.
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    // Several fingers in one event, with the same rules per finger.
    void touches(EventTouch::EventCode code, const std::vector<TouchPoint>& points);
    // Began and ended at one point.
    void tap(const Vec2& location, int id = 0);
    // Began at the first point, moved to each next one, ended at the last.
    void drag(const std::vector<Vec2>& path, int id = 0);
    // Cancels every finger still down where it is (the application leaves the foreground).
    void cancelAllTouches();
    bool isTouchDown(int id) const { return _touches.count(id) > 0; }
    size_t getTouchCount() const { return _touches.size(); }

    // --- keys ----------------------------------------------------------------------------------------
    void keyPressed(EventKeyboard::KeyCode code);
    void keyReleased(EventKeyboard::KeyCode code);
    // Pressed, then released.
    void keyTyped(EventKeyboard::KeyCode code);

    // --- mouse ---------------------------------------------------------------------------------------
    void mouseMove(const Vec2& location);
    void mouseDown(const Vec2& location, EventMouse::MouseButton button = EventMouse::MouseButton::LEFT);
    void mouseUp(const Vec2& location, EventMouse::MouseButton button = EventMouse::MouseButton::LEFT);
    // Wheel steps at the current mouse location (y > 0: away from the user).
    void mouseScroll(float scrollX, float scrollY);
    const Vec2& getMouseLocation() const { return _mouseLocation; }

    // --- window pixels -------------------------------------------------------------------------------
    // Converts with the director's view; without a view the point is returned unchanged.
    static Vec2 frameToDesign(const Vec2& framePoint);
    void frameTouch(EventTouch::EventCode code, int id, const Vec2& framePoint);
    // DOWN and UP take the button; MOVE ignores it. SCROLL is not a pointer event: use mouseScroll.
    void frameMouse(EventMouse::MouseEventType type, const Vec2& framePoint,
                    EventMouse::MouseButton button = EventMouse::MouseButton::LEFT);

private:
    void dispatchMouse(EventMouse::MouseEventType type, const Vec2& location, EventMouse::MouseButton button);

    EventDispatcher& _dispatcher;
    std::map<int, RefPtr<Touch>> _touches;
    Vec2 _mouseLocation;
};

}  // namespace engine
