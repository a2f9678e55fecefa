/*
 * Offers two replaceable callbacks, one for each direction of a key.
 */
#pragma once
// Keys going down and up.
#include <functional>

#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListener.h"

namespace engine
{

class EventListenerKeyboard : public EventListener
{
public:
    using KeyCallback = ListenerCallback<void(EventKeyboard::KeyCode, Event*)>;

    static EventListenerKeyboard* create();

    // Either one may stay unset; keys in that direction are then ignored.
    KeyCallback onKeyPressed;
    KeyCallback onKeyReleased;

    void handleEvent(Event* event) override;

protected:
    EventListenerKeyboard();
};

}  // namespace engine
