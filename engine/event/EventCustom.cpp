/*
 * Builds an event of type CUSTOM that owns its name.
 */
#include "engine/event/EventCustom.h"

#include <utility>

namespace engine
{

EventCustom::EventCustom(std::string eventName) : Event(Type::CUSTOM), _eventName(std::move(eventName)) {}

}  // namespace engine
