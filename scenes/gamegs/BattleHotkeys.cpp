/*
 * Keeps a table of key codes and button paths, and looks up the button a key may press at this
 * moment. load fills the table from an XML file, and find walks it in file order, resolving each
 * path afresh under the given root. Nothing about the buttons themselves is cached, so they may
 * come and go between key presses.
 */
#include "scenes/gamegs/BattleHotkeys.h"

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "ml/KeyCodes.h"
#include "ml/NodeHelpers.h"
#include "ml/loadxml/XmlDocument.h"

namespace
{
// The node and its ancestors are shown, and a menu among them takes touches.
bool isPressable(const engine::MenuItem* item)
{
    if (!item->isEnabled())
        return false;
    for (const engine::Node* node = item; node; node = node->getParent())
    {
        if (!node->isVisible())
            return false;
        if (auto* menu = dynamic_cast<const engine::Menu*>(node); menu && !menu->isEnabled())
            return false;
    }
    return true;
}
}  // namespace

void BattleHotkeys::load(const std::string& path)
{
    // Cleared first, so a failed load leaves no keys from an earlier file.
    _keys.clear();
    pugi::xml_document doc;
    if (!xmlLoader::loadDocument(doc, path))
    {
        engine::log("BattleHotkeys: [%s] cannot be read; no hot keys", path.c_str());
        return;
    }
    for (pugi::xml_node entry : xmlLoader::rootElement(doc).children("key"))
    {
        const std::string name = entry.attribute("name").as_string("");
        const std::string target = entry.attribute("target").as_string("");
        const engine::EventKeyboard::KeyCode code = strToKeyCode(name);
        if (code == engine::EventKeyboard::KeyCode::KEY_NONE || target.empty())
        {
            engine::log("BattleHotkeys: [%s] entry with key [%s] and target [%s] is left out", path.c_str(),
                        name.c_str(), target.c_str());
            continue;
        }
        _keys.emplace_back(code, target);
    }
}

// Several entries may share a key: the first whose button exists and is pressable wins, so one key
// can serve buttons that are shown in turn.
engine::MenuItem* BattleHotkeys::find(engine::Node* root, engine::EventKeyboard::KeyCode key) const
{
    for (const auto& [code, target] : _keys)
    {
        if (code != key)
            continue;
        auto* item = dynamic_cast<engine::MenuItem*>(getNodeByPath(root, target));
        if (item && isPressable(item))
            return item;
    }
    return nullptr;
}
