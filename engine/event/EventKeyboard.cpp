/*
 * Builds a KEYBOARD event whose key and direction stay fixed.
 */
#include "engine/event/EventKeyboard.h"

namespace engine
{

EventKeyboard::EventKeyboard(KeyCode keyCode, bool pressed)
    : Event(Type::KEYBOARD), _keyCode(keyCode), _pressed(pressed)
{
}

}  // namespace engine
