/*
 * Sends a key event to the pressed or the released callback, depending on its direction.
 */
#include "engine/event/EventListenerKeyboard.h"

namespace engine
{

EventListenerKeyboard::EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}

EventListenerKeyboard* EventListenerKeyboard::create()
{
    auto* listener = new EventListenerKeyboard();
    return autoreleasedOrNull(listener, true);
}

void EventListenerKeyboard::handleEvent(Event* event)
{
    auto* key = static_cast<EventKeyboard*>(event);
    // Bound by reference, so the callback object is not copied for each key.
    const KeyCallback& callback = key->isPressed() ? onKeyPressed : onKeyReleased;
    if (callback)
        callback(key->getKeyCode(), event);
}

}  // namespace engine
