/*
 * Holds the game's settings as text by key and converts them when they are read. Loading merges
 * the file into the collection: first the common values, then those of the platform section, which
 * override them. Defaults fill only keys that are absent, so they can be set before or after
 * loading with the same outcome.
 */
#include "ml/Config.h"

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "ml/Conversions.h"

static const char* const kConfigPath = "ini/config.xml";
static const char* const kPlatformName = "android";

void Config::onCreate()
{
    auto* files = engine::FileUtils::getInstance();
    std::string path = files->fullPathForFilename(kConfigPath);
    if (path.empty())
    {
        engine::log("cannot load xmlfile by path [%s]", kConfigPath);
        return;
    }
    loadFromText(files->getStringFromFile(path), path);
}

static void storeChildren(ParamCollection& into, const pugi::xml_node& parent)
{
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    {
        // Comments and loose text are passed over. A repeated name keeps its last value, and an
        // element without text is stored as an empty string.
        if (child.type() != pugi::node_element)
            continue;
        into[child.name()] = child.text().get();
    }
}

void Config::loadFromText(const std::string& xml, const std::string& pathForLog)
{
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed)
    {
        engine::log("Config: cannot parse [%s]: %s at offset %d; using defaults only", pathForLog.c_str(),
                    parsed.description(), static_cast<int>(parsed.offset));
        return;
    }
    pugi::xml_node root = doc.first_child();
    while (root && root.type() != pugi::node_element)
        root = root.next_sibling();
    if (!root)
        return;
    storeChildren(*this, root);
    // This must come second: with 1 in the common part and 2 under "android", the key ends up as
    // 2. Without such a section the node is null and nothing is stored.
    storeChildren(*this, root.child("platforms").child(kPlatformName));
}

std::string Config::get(const std::string& key) const
{
    // find() is used because a lookup must not insert the key; setDefaultValue() would then take
    // it for present.
    auto it = find(key);
    return it == end() ? std::string() : it->second;
}

template <class T>
T Config::get(const std::string& key) const
{
    return strTo<T>(get(key));
}

// The template body is in this source file, so other files can link only the types listed here; a
// new type needs its own line.
template bool Config::get<bool>(const std::string&) const;
template int Config::get<int>(const std::string&) const;
template float Config::get<float>(const std::string&) const;
template engine::Size Config::get<engine::Size>(const std::string&) const;
template std::string Config::get<std::string>(const std::string&) const;

void Config::setDefaultValue(const std::string& key, const std::string& value)
{
    // A key present with an empty value counts as set and keeps it.
    if (find(key) == end())
        (*this)[key] = value;
}
