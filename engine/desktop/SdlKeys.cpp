/*
 * Maps SDL key codes to the engine's: letters, digits and function keys by their distance from the
 * first of the run, other keys through a switch. The result depends on the key alone, except for
 * the backquote key, which also reads the Shift state.
 */
#include "engine/desktop/SdlKeys.h"

#include <SDL2/SDL_keyboard.h>

namespace engine
{

using KeyCode = EventKeyboard::KeyCode;

static KeyCode offsetFrom(KeyCode first, int steps)
{
    // Works only while the engine's values of a run are consecutive and in SDL's order; a value
    // inserted into the run would shift the keys after it.
    return KeyCode(int(first) + steps);
}

EventKeyboard::KeyCode keyCodeFromSdl(SDL_Keycode key)
{
    // SDL gives letter keys their lowercase code even with Shift held, so one range is enough.
    // SDLK_c - SDLK_a is 2, which gives the value two after KEY_A.
    if (key >= SDLK_a && key <= SDLK_z)
        return offsetFrom(KeyCode::KEY_A, key - SDLK_a);
    // Top-row digits only: keypad digits have codes of their own outside this range and end as
    // KEY_NONE.
    if (key >= SDLK_0 && key <= SDLK_9)
        return offsetFrom(KeyCode::KEY_0, key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return offsetFrom(KeyCode::KEY_F1, key - SDLK_F1);
    switch (key)
    {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::KEY_BACK;
        case SDLK_BACKSPACE:
            return KeyCode::KEY_BACKSPACE;
        case SDLK_TAB:
            return KeyCode::KEY_TAB;
        case SDLK_RETURN:
            return KeyCode::KEY_RETURN;
        case SDLK_KP_ENTER:
            return KeyCode::KEY_KP_ENTER;
        case SDLK_LSHIFT:
            return KeyCode::KEY_LEFT_SHIFT;
        case SDLK_RSHIFT:
            return KeyCode::KEY_RIGHT_SHIFT;
        case SDLK_LCTRL:
            return KeyCode::KEY_LEFT_CTRL;
        case SDLK_RCTRL:
            return KeyCode::KEY_RIGHT_CTRL;
        case SDLK_LALT:
            return KeyCode::KEY_LEFT_ALT;
        case SDLK_RALT:
            return KeyCode::KEY_RIGHT_ALT;
        case SDLK_LEFT:
            return KeyCode::KEY_LEFT_ARROW;
        case SDLK_RIGHT:
            return KeyCode::KEY_RIGHT_ARROW;
        case SDLK_UP:
            return KeyCode::KEY_UP_ARROW;
        case SDLK_DOWN:
            return KeyCode::KEY_DOWN_ARROW;
        case SDLK_SPACE:
            return KeyCode::KEY_SPACE;
        case SDLK_BACKQUOTE:
            // The key code is the same with or without Shift, so the modifier state at the time of
            // the call decides.
            return (SDL_GetModState() & KMOD_SHIFT) ? KeyCode::KEY_TILDE : KeyCode::KEY_GRAVE;
        case SDLK_MINUS:
            return KeyCode::KEY_MINUS;
        case SDLK_EQUALS:
            return KeyCode::KEY_EQUAL;
        case SDLK_COMMA:
            return KeyCode::KEY_COMMA;
        case SDLK_PERIOD:
            return KeyCode::KEY_PERIOD;
        case SDLK_SLASH:
            return KeyCode::KEY_SLASH;
        case SDLK_INSERT:
            return KeyCode::KEY_INSERT;
        case SDLK_DELETE:
            return KeyCode::KEY_DELETE;
        case SDLK_HOME:
            return KeyCode::KEY_HOME;
        case SDLK_END:
            return KeyCode::KEY_END;
        case SDLK_PAGEUP:
            return KeyCode::KEY_PG_UP;
        case SDLK_PAGEDOWN:
            return KeyCode::KEY_PG_DOWN;
        default:
            return KeyCode::KEY_NONE;
    }
}

}  // namespace engine
