/*
 * Turns a key name into the engine's key code: single digits and capital letters by arithmetic,
 * other names by a search through a fixed table. Names must match exactly, and whatever matches
 * nothing ends as KEY_NONE.
 */
#include "ml/KeyCodes.h"

#include <string_view>

#include "ml/Log.h"

using KeyCode = engine::EventKeyboard::KeyCode;

namespace
{

struct KeyName
{
    // Views a string literal, which lives as long as the program, so nothing is copied.
    std::string_view name;
    KeyCode code;
};

// Digits and capital letters are computed; these are the other names.
constexpr KeyName kNames[] = {
    {"ESCAPE", KeyCode::KEY_ESCAPE},
    {"BACK", KeyCode::KEY_BACK},
    {"BACKSPACE", KeyCode::KEY_BACKSPACE},
    {"TAB", KeyCode::KEY_TAB},
    {"RETURN", KeyCode::KEY_RETURN},
    {"SHIFT", KeyCode::KEY_SHIFT},
    {"LEFT_SHIFT", KeyCode::KEY_LEFT_SHIFT},
    {"RIGHT_SHIFT", KeyCode::KEY_RIGHT_SHIFT},
    {"CTRL", KeyCode::KEY_CTRL},
    {"LEFT_CTRL", KeyCode::KEY_LEFT_CTRL},
    {"RIGHT_CTRL", KeyCode::KEY_RIGHT_CTRL},
    {"ALT", KeyCode::KEY_ALT},
    {"LEFT_ALT", KeyCode::KEY_LEFT_ALT},
    {"RIGHT_ALT", KeyCode::KEY_RIGHT_ALT},
    {"LEFT_ARROW", KeyCode::KEY_LEFT_ARROW},
    {"RIGHT_ARROW", KeyCode::KEY_RIGHT_ARROW},
    {"UP_ARROW", KeyCode::KEY_UP_ARROW},
    {"DOWN_ARROW", KeyCode::KEY_DOWN_ARROW},
    {"SPACE", KeyCode::KEY_SPACE},
    {"F1", KeyCode::KEY_F1},
    {"F2", KeyCode::KEY_F2},
    {"F3", KeyCode::KEY_F3},
    {"F4", KeyCode::KEY_F4},
    {"F5", KeyCode::KEY_F5},
    {"F6", KeyCode::KEY_F6},
    {"F7", KeyCode::KEY_F7},
    {"F8", KeyCode::KEY_F8},
    {"F9", KeyCode::KEY_F9},
    {"F10", KeyCode::KEY_F10},
    {"F11", KeyCode::KEY_F11},
    {"F12", KeyCode::KEY_F12},
    {"TILDE", KeyCode::KEY_TILDE},
    {"ENTER", KeyCode::KEY_KP_ENTER},
    {"GRAVE", KeyCode::KEY_GRAVE},
};

// Relies on the engine numbering its digit keys, and its capital letter keys, consecutively.
KeyCode offset(KeyCode first, int steps)
{
    return static_cast<KeyCode>(static_cast<int>(first) + steps);
}

}  // namespace

KeyCode strToKeyCode(const std::string& text)
{
    // "7" gives KEY_0 plus 7. The size test comes first, so text[0] is read only when there is
    // exactly one character; "F1" goes on to the table.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '9')
        return offset(KeyCode::KEY_0, text[0] - '0');
    // "C" gives KEY_A plus 2; a lower-case "c" fails here and in the table.
    if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z')
        return offset(KeyCode::KEY_A, text[0] - 'A');
    for (const KeyName& entry : kNames)
        if (text == entry.name)
            return entry.code;
    // Empty text also arrives here.
    log_once("strToKeyCode: unknown key name [%s] (names are capital, e.g. ESCAPE, F1, A), no key is used",
             text.c_str());
    return KeyCode::KEY_NONE;
}
