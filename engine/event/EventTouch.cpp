/*
 * Builds a touch event, taking over the list but not the touches.
 */
#include "engine/event/EventTouch.h"

#include <utility>

namespace engine
{

EventTouch::EventTouch(EventCode code, std::vector<Touch*> touches)
    : Event(Type::TOUCH), _code(code), _touches(std::move(touches))
{
}

}  // namespace engine
