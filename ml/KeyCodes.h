#pragma once
// Key names as resource files write them: "ESCAPE" (also "BACK", the device back button), "RETURN",
// "ENTER" (the keypad one), "LEFT_ARROW", "F1" .. "F12", "0" .. "9", "A" .. "Z", ... (case-sensitive).
#include <string>

#include "engine/event/EventKeyboard.h"
#include "ml/Conversions.h"

// KEY_NONE for an unknown name (logged once).
engine::EventKeyboard::KeyCode strToKeyCode(const std::string& text);

template <>
inline engine::EventKeyboard::KeyCode strTo<engine::EventKeyboard::KeyCode>(const std::string& text)
{
    return strToKeyCode(text);
}
