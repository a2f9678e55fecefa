/*
 * Loads the achievement list into a map by name, joining each entry with the progress stored in
 * the player record. process() then advances the entries of an event and writes the new progress
 * back under the same name, so map and record stay in step.
 */
#include "support/Achievements.h"

#include <algorithm>
#include <climits>

#include "engine/base/Log.h"
#include "ml/loadxml/XmlDocument.h"
#include "support/UserData.h"

namespace
{
const char kAchievementsFile[] = "ini/achievements.xml";
}

void Achievements::onCreate()
{
    pugi::xml_document doc;
    // Without the file the map stays empty, and process() has nothing to advance.
    if (!xmlLoader::loadDocument(doc, kAchievementsFile))
        return;
    for (pugi::xml_node node : xmlLoader::rootElement(doc).children())
    {
        if (node.type() != pugi::node_element)
            continue;
        std::string name = node.attribute("name").as_string();
        if (name.empty())
        {
            engine::log("Achievements: an achievement <%s> in [%s] has no name; ignored", node.name(),
                        kAchievementsFile);
            continue;
        }
        if (_infos.count(name))
        {
            engine::log("Achievements: the achievement [%s] is listed twice in [%s]; the first entry is used",
                        name.c_str(), kAchievementsFile);
            continue;
        }
        Info& info = _infos[name];
        info.event = node.attribute("event").as_string();
        // A missing value gives target 0, which any progress from 0 up already meets, so process()
        // passes over such an entry.
        info.target = node.attribute("value").as_int(0);
        info.progress = UserData::shared().get(name, 0);
    }
}

void Achievements::process(const std::string& event, int count)
{
    for (auto& [name, info] : _infos)
    {
        // Progress stops moving once the target is met, but the last step may pass it: at 9 of 10,
        // a count of 5 stores 14, and later events leave it there.
        if (info.event != event || info.obtained())
            continue;
        // Added in long long and then clamped, since int overflow is undefined: 2147483640 + 10 is
        // stored as 2147483647.
        info.progress = static_cast<int>(
            std::clamp<long long>(static_cast<long long>(info.progress) + count, INT_MIN, INT_MAX));
        UserData::shared().write(name, info.progress);
    }
}

void Achievements::fetch(std::set<std::string>& names) const
{
    for (const auto& entry : _infos)
        names.insert(entry.first);
}

Achievements::Info Achievements::info(const std::string& name) const
{
    auto found = _infos.find(name);
    // A default Info has target 0 and progress 0, so obtained() is true for an unknown name as
    // well.
    return found == _infos.end() ? Info() : found->second;
}
