#pragma once
// SDL key codes as the engine's key codes.
#include <SDL2/SDL_keycode.h>

#include "engine/event/EventKeyboard.h"

namespace engine
{

// KEY_NONE for keys the engine does not know. Escape and the device back key (AC_BACK) are KEY_BACK.
EventKeyboard::KeyCode keyCodeFromSdl(SDL_Keycode key);

}  // namespace engine
