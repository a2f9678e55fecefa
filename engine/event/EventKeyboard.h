#pragma once
// A key going down or up.
#include "engine/event/Event.h"

namespace engine
{

class EventKeyboard : public Event
{
public:
    // Keys the game reacts to. Names that mean the same physical key share one value.
    enum class KeyCode
    {
        KEY_NONE,
        KEY_ESCAPE,
        // The device back button arrives as escape.
        KEY_BACK = KEY_ESCAPE,
        KEY_BACKSPACE,
        KEY_TAB,
        KEY_RETURN,
        // The keypad enter; the key name "ENTER" means this one, not KEY_RETURN.
        KEY_KP_ENTER,
        KEY_SHIFT,
        KEY_LEFT_SHIFT = KEY_SHIFT,
        KEY_RIGHT_SHIFT,
        KEY_CTRL,
        KEY_LEFT_CTRL = KEY_CTRL,
        KEY_RIGHT_CTRL,
        KEY_ALT,
        KEY_LEFT_ALT = KEY_ALT,
        KEY_RIGHT_ALT,
        KEY_LEFT_ARROW,
        KEY_RIGHT_ARROW,
        KEY_UP_ARROW,
        KEY_DOWN_ARROW,
        KEY_SPACE,
        KEY_F1,
        KEY_F2,
        KEY_F3,
        KEY_F4,
        KEY_F5,
        KEY_F6,
        KEY_F7,
        KEY_F8,
        KEY_F9,
        KEY_F10,
        KEY_F11,
        KEY_F12,
        KEY_0,
        KEY_1,
        KEY_2,
        KEY_3,
        KEY_4,
        KEY_5,
        KEY_6,
        KEY_7,
        KEY_8,
        KEY_9,
        KEY_A,
        KEY_B,
        KEY_C,
        KEY_D,
        KEY_E,
        KEY_F,
        KEY_G,
        KEY_H,
        KEY_I,
        KEY_J,
        KEY_K,
        KEY_L,
        KEY_M,
        KEY_N,
        KEY_O,
        KEY_P,
        KEY_Q,
        KEY_R,
        KEY_S,
        KEY_T,
        KEY_U,
        KEY_V,
        KEY_W,
        KEY_X,
        KEY_Y,
        KEY_Z,
        // "~" with shift; KEY_GRAVE is the same key without it.
        KEY_TILDE,
        KEY_GRAVE,
        KEY_MINUS,
        KEY_EQUAL,
        KEY_COMMA,
        KEY_PERIOD,
        KEY_SLASH,
        KEY_INSERT,
        KEY_DELETE,
        KEY_HOME,
        KEY_END,
        KEY_PG_UP,
        KEY_PG_DOWN,
    };

    EventKeyboard(KeyCode keyCode, bool pressed);

    KeyCode getKeyCode() const { return _keyCode; }
    // True for a key going down, false for a key going up.
    bool isPressed() const { return _pressed; }

private:
    KeyCode _keyCode;
    bool _pressed;
};

}  // namespace engine
