/*
 * Checks the lookup from key names to key codes. Names must match in full and in case, and a name
 * outside the table gives KEY_NONE and a log line with the name in brackets.
 */
#include <gtest/gtest.h>

#include "ml/KeyCodes.h"
#include "tests/support/TestSupport.h"

using KeyCode = engine::EventKeyboard::KeyCode;

namespace
{

TEST(StrToKeyCode, NamesMapToKeys)
{
    // Some names share a key: "BACK" is escape, and "SHIFT", "CTRL" and "ALT" without a side mean
    // the left one. "ENTER" is the keypad key, so a handler for the main key has to use "RETURN".
    const std::pair<const char*, KeyCode> cases[] = {
        {"ESCAPE", KeyCode::KEY_ESCAPE},
        {"BACK", KeyCode::KEY_ESCAPE},
        {"BACKSPACE", KeyCode::KEY_BACKSPACE},
        {"TAB", KeyCode::KEY_TAB},
        {"RETURN", KeyCode::KEY_RETURN},
        {"ENTER", KeyCode::KEY_KP_ENTER},
        {"SHIFT", KeyCode::KEY_LEFT_SHIFT},
        {"LEFT_SHIFT", KeyCode::KEY_LEFT_SHIFT},
        {"RIGHT_SHIFT", KeyCode::KEY_RIGHT_SHIFT},
        {"CTRL", KeyCode::KEY_LEFT_CTRL},
        {"RIGHT_CTRL", KeyCode::KEY_RIGHT_CTRL},
        {"ALT", KeyCode::KEY_LEFT_ALT},
        {"RIGHT_ALT", KeyCode::KEY_RIGHT_ALT},
        {"LEFT_ARROW", KeyCode::KEY_LEFT_ARROW},
        {"DOWN_ARROW", KeyCode::KEY_DOWN_ARROW},
        {"SPACE", KeyCode::KEY_SPACE},
        {"F1", KeyCode::KEY_F1},
        {"F12", KeyCode::KEY_F12},
        {"0", KeyCode::KEY_0},
        {"9", KeyCode::KEY_9},
        {"A", KeyCode::KEY_A},
        {"Q", KeyCode::KEY_Q},
        {"Z", KeyCode::KEY_Z},
        {"TILDE", KeyCode::KEY_TILDE},
        {"GRAVE", KeyCode::KEY_GRAVE},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(strToKeyCode(name), code) << name;
    EXPECT_NE(strToKeyCode("RETURN"), strToKeyCode("ENTER"));
    EXPECT_NE(strToKeyCode("TILDE"), strToKeyCode("GRAVE"));
}

TEST(StrToKeyCode, UnknownOrWrongCaseIsNoKeyAndLogged)
{
    td::test::LogCapture log;
    // "AA" guards against matching by the first letter, "F13" against accepting any number after
    // F. The empty name is logged as "[]".
    for (const char* name : {"escape", "a", "F13", "", "AA", "Escape"})
    {
        EXPECT_EQ(strTo<KeyCode>(name), KeyCode::KEY_NONE) << name;
        EXPECT_TRUE(log.contains(std::string("[") + name + "]")) << name;
    }
}

}  // namespace
