#pragma once
// The keys of the desktop keyboard that press battle buttons ("ini/hotkeys.xml"): each entry names a key
// and the path of a button under the interface, e.g. <key name="SPACE" target="menu/pause"/>. A key
// presses its button only while the button is shown and enabled, as a tap would.
#include <string>
#include <utility>
#include <vector>

#include "engine/event/EventKeyboard.h"

namespace engine
{
class MenuItem;
class Node;
}  // namespace engine

class BattleHotkeys
{
public:
    // Replaces the table by the file's; a missing or malformed file, or an unknown key, is logged and
    // leaves those entries out.
    void load(const std::string& path);
    void unload() { _keys.clear(); }
    // The button under root that the key presses now, or null.
    engine::MenuItem* find(engine::Node* root, engine::EventKeyboard::KeyCode key) const;
    const std::vector<std::pair<engine::EventKeyboard::KeyCode, std::string>>& keys() const { return _keys; }

private:
    std::vector<std::pair<engine::EventKeyboard::KeyCode, std::string>> _keys;
};
