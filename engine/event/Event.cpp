#include "engine/event/Event.h"

namespace engine
{

Event::~Event() = default;

}  // namespace engine
