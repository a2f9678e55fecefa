#pragma once
// Key handlers keyed by the listening object's id; a handler returns true when it used the key.
#include <functional>

#include "engine/event/EventKeyboard.h"
#include "ml/Observer.h"
#include "ml/Singlton.h"

class KeyboardListener : public Singlton<KeyboardListener>
{
public:
    using Handler = std::function<bool(engine::EventKeyboard::KeyCode key)>;
    using Observer = ObServer<KeyboardListener, Handler>;

    Observer& observer() { return _observer; }

private:
    Observer _observer;
};
