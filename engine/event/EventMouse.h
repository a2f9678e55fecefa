#pragma once
// A mouse button, movement or wheel step. Locations are in design coordinates, origin bottom-left, y up.
#include "engine/base/Types.h"
#include "engine/event/Event.h"

namespace engine
{

class EventMouse : public Event
{
public:
    // Listeners index their callbacks by these values: keep the order.
    enum class MouseEventType
    {
        DOWN,
        UP,
        MOVE,
        SCROLL,
    };

    enum class MouseButton
    {
        NONE = -1,
        LEFT = 0,
        RIGHT = 1,
        MIDDLE = 2,
    };

    explicit EventMouse(MouseEventType mouseEventType);

    MouseEventType getMouseEventType() const { return _mouseEventType; }

    void setLocation(const Vec2& location) { _location = location; }
    const Vec2& getLocation() const { return _location; }
    // Where the cursor was at the mouse event before this one.
    void setPreviousLocation(const Vec2& location) { _previousLocation = location; }
    const Vec2& getPreviousLocation() const { return _previousLocation; }
    Vec2 getDelta() const { return _location - _previousLocation; }

    // The button that went down or up; NONE for moves and wheel steps.
    void setMouseButton(MouseButton button) { _button = button; }
    MouseButton getMouseButton() const { return _button; }

    // Wheel steps: y > 0 when the wheel turns away from the user, x > 0 to the right.
    void setScrollData(float scrollX, float scrollY);
    float getScrollX() const { return _scrollX; }
    float getScrollY() const { return _scrollY; }

private:
    MouseEventType _mouseEventType;
    Vec2 _location;
    Vec2 _previousLocation;
    MouseButton _button = MouseButton::NONE;
    float _scrollX = 0.f;
    float _scrollY = 0.f;
};

}  // namespace engine
