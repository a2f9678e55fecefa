#include "engine/event/EventDispatcher.h"

namespace engine
{

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {}
void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {}
void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {}

}  // namespace engine
