/*
 * Builds a mouse event of a given type and stores both wheel steps together.
 */
#include "engine/event/EventMouse.h"

namespace engine
{

EventMouse::EventMouse(MouseEventType mouseEventType) : Event(Type::MOUSE), _mouseEventType(mouseEventType) {}

void EventMouse::setScrollData(float scrollX, float scrollY)
{
    _scrollX = scrollX;
    _scrollY = scrollY;
}

}  // namespace engine
