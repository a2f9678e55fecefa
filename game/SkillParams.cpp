/*
 * Fills a table of per-level skill values from an XML catalogue and answers lookups from it.
 * load() walks the skill elements and their level children, and readLevel() appends one value to
 * each of the three lists per level. The lists of a skill therefore stay equally long, and a level
 * number indexes all of them. The getters differ only in the list they hand to atLevel(), which
 * decides what an unlisted skill or level yields.
 */
#include "game/SkillParams.h"

#include <algorithm>

#include "game/CatalogueReader.h"
#include "ml/Conversions.h"
#include "ml/Log.h"

namespace
{

// NaN fails the comparison as well, so it also ends as 0 with a warning.
float notBelowZero(float value, const CatalogueReader& reader, const std::string& entry, const char* what)
{
    if (value >= 0)
        return value;
    reader.warn(entry, std::string(what) + " [" + toStr(value) + "] is below 0; using 0");
    return 0;
}

// Read as a float so that a huge number clamps instead of wrapping around; the fraction is dropped.
unsigned countInRange(float value, const CatalogueReader& reader, const std::string& entry)
{
    const float max = static_cast<float>(SkillParams::kMaxCount);
    // The upper bound is max + 1 because the cast drops the fraction: 50.7 becomes 50 without a
    // warning, while 51 is clamped with one. The test must precede the cast, since converting a
    // float outside the range of unsigned is undefined.
    if (value >= 1 && value < max + 1)
        return static_cast<unsigned>(value);
    // Everything below 1 becomes 1, and so does NaN, which fails both comparisons.
    const unsigned clamped = value >= max ? SkillParams::kMaxCount : 1;
    reader.warn(entry, "count [" + toStr(value) + "] is not from 1 to " + toStr(SkillParams::kMaxCount) +
                           "; using " + toStr(clamped));
    return clamped;
}

void readLevel(SkillParams::Params& params, const pugi::xml_node& level, const CatalogueReader& reader,
               const std::string& entry)
{
    params.count.push_back(countInRange(reader.getFloat(level, "count", 1, entry), reader, entry));
    params.cooldown.push_back(
        notBelowZero(reader.getFloat(level, "cooldown", 0, entry), reader, entry, "cooldown"));
    params.lifetime.push_back(
        notBelowZero(reader.getFloat(level, "lifetime", 0, entry), reader, entry, "lifetime"));
}

}  // namespace

void SkillParams::load(const std::string& file)
{
    _file = file;
    // Old values go before the file is opened, so a failed open leaves distance 0 and no skills
    // instead of those of an earlier load.
    distanceToRoad = 0;
    params.clear();
    const CatalogueReader reader(file);
    pugi::xml_document doc;
    pugi::xml_node root = reader.open(doc);
    if (!root)
        return;
    distanceToRoad = notBelowZero(reader.getFloat(root, "distance_to_road", 0, "skills"), reader, "skills",
                                  "distance_to_road");
    for (pugi::xml_node skill : root.children())
    {
        if (skill.type() != pugi::node_element)
            continue;
        if (params.count(skill.name()))
            reader.warn(skill.name(), "the skill is listed twice; its levels follow those listed before");
        // The entry is made even when no level follows: has() is then true while the getters still
        // give their fallback. For a skill listed again this is the existing entry, so three
        // levels and then two more become levels 0 to 4.
        Params& levels = params[skill.name()];
        for (pugi::xml_node level : skill.children())
            if (level.type() == pugi::node_element)
                readLevel(
                    levels, level, reader,
                    std::string(skill.name()) + " level " + toStr(static_cast<int>(levels.count.size())));
    }
}

// The member pointer selects which list of Params is read, so one body serves both unsigned and
// float values.
template <class T>
T SkillParams::atLevel(const std::string& name, const std::vector<T> Params::*list, int level,
                       T fallback) const
{
    auto found = params.find(name);
    if (found == params.end() || (found->second.*list).empty())
        return fallback;
    const std::vector<T>& values = found->second.*list;
    if (level < 0)
    {
        log_once("%s: %s: no level %d; level 0 is used", _file.c_str(), name.c_str(), level);
        return values.front();
    }
    // Negative levels must have returned by now: cast to size_t, -1 would become a huge number and
    // pick the last level instead of the first.
    if (static_cast<size_t>(level) < values.size())
        return values[level];
    log_once("%s: %s: no level %d; the last level %d is used", _file.c_str(), name.c_str(), level,
             static_cast<int>(values.size() - 1));
    return values.back();
}

unsigned SkillParams::getCount(const std::string& name, int level, unsigned fallback) const
{
    return atLevel(name, &Params::count, level, fallback);
}

float SkillParams::getCooldown(const std::string& name, int level, float fallback) const
{
    return atLevel(name, &Params::cooldown, level, fallback);
}

float SkillParams::getLifetime(const std::string& name, int level, float fallback) const
{
    return atLevel(name, &Params::lifetime, level, fallback);
}
