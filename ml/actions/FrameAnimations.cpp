/*
 * Builds frame animations from text specifications and keeps those that have frames, keyed by the
 * text as written. animation answers from the kept ones or lets frameNames turn the text into
 * frame names, through indexedNames for index lists, and passes them to createAnimation. Callers
 * get clones of a kept animation, so changing one leaves the kept one as it was.
 */
#include "ml/actions/FrameAnimations.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/sprite/Animation.h"
#include "ml/Animation.h"
#include "ml/Conversions.h"
#include "ml/ImageManager.h"
#include "ml/Split.h"

namespace
{
const std::string kFolder = "folder:";
const std::string kFrames = "frames:";
const std::string kIndexes = "indexes:";
// Index ranges come from descriptions: an animation of more frames than this is a mistake, and a range
// to two billion would hang the load.
const long kMaxIndexes = 4096;

// The text inside the specification's own brackets, when it has them.
std::string unbracketed(std::string text)
{
    if (text.starts_with('['))
        text.erase(0, 1);
    if (text.ends_with(']'))
        text.pop_back();
    return text;
}
}  // namespace

engine::Animation* FrameAnimations::animation(const std::string& specification, float duration)
{
    auto cached = _animations.find(specification);
    if (cached != _animations.end())
    {
        engine::Animation* copy = cached->second->clone();
        // The duration is not part of the key, so each copy gets its own here, shared over the
        // delay units: 0.6 over 12 units gives 0.05 each.
        copy->setDelayPerUnit(duration / copy->getTotalDelayUnits());
        return copy;
    }
    std::vector<std::string> names;
    if (!frameNames(specification, names))
        return nullptr;
    engine::Animation* built = createAnimation(names, duration);
    if (built->getFrames().empty())
    {
        engine::log("Animate: no frame of [%s] is available; the animation shows nothing",
                    specification.c_str());
        return built;
    }
    _animations[specification] = built;
    return built->clone();
}

bool FrameAnimations::frameNames(const std::string& specification, std::vector<std::string>& names)
{
    std::string rest = unbracketed(specification);
    std::string folder;
    if (rest.starts_with(kFolder))
    {
        const size_t comma = rest.find(',');
        // In "folder:units::,frames:a.png" the comma is at 14 and the prefix takes 7, so the
        // folder is the 7 characters "units::". It is put before the names as it stands, with no
        // separator added. Without a comma nothing is left for the checks below, and the
        // specification is refused.
        folder = rest.substr(kFolder.size(),
                             comma == std::string::npos ? std::string::npos : comma - kFolder.size());
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    }
    if (rest.starts_with(kIndexes))
        return indexedNames(specification, folder, rest.substr(kIndexes.size()), names);
    if (!rest.starts_with(kFrames))
    {
        engine::log("Animate: frame specification [%s] has neither frames: nor indexes:; builds nothing",
                    specification.c_str());
        return false;
    }
    std::vector<std::string> files;
    split(files, rest.substr(kFrames.size()), ',');
    // Empty items between commas are skipped. A list with no names at all still counts as well
    // formed and leads to an animation without frames.
    for (const std::string& file : files)
        if (!file.empty())
            names.push_back(folder + file);
    return true;
}

bool FrameAnimations::indexedNames(const std::string& specification, const std::string& folder,
                                   const std::string& list, std::vector<std::string>& names)
{
    std::vector<std::string> items;
    split(items, list, ',');
    // The first item is the name pattern and the others are indexes, hence the minimum of two.
    if (items.size() < 2)
    {
        engine::log("Animate: indexes: of [%s] needs a pattern and at least one index; builds nothing",
                    specification.c_str());
        return false;
    }
    // "walk.png" gives the stem "walk" and the extension ".png", and the index goes between them.
    // Without a dot the whole item is the stem.
    const size_t dot = items[0].rfind('.');
    const std::string stem = items[0].substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : items[0].substr(dot);

    std::vector<std::pair<int, int>> ranges;
    size_t width = 0;
    for (size_t i = 1; i < items.size(); ++i)
    {
        const size_t colon = items[i].find(':');
        const std::string first = items[i].substr(0, colon);
        const std::string last = colon == std::string::npos ? first : items[i].substr(colon + 1);
        // The width is settled over all items before a name is built, so the padding is uniform:
        // with "1:9,100" it is 3 and the first index becomes 001.
        width = std::max({width, first.size(), last.size()});
        ranges.emplace_back(strToInt(first), strToInt(last));
    }
    // Counts the indexes of all ranges together, whether or not a frame is found. At the limit the
    // names found so far are kept and the result is still a success.
    long tried = 0;
    for (const auto& [first, last] : ranges)
    {
        const int direction = last < first ? -1 : 1;
        // The end test stands at the bottom of the body so that the last index is included and a
        // single index runs once; 3:1 gives 3, 2, 1. Leaving before the step also keeps the index
        // from going past the range of int.
        for (int index = first;; index += direction)
        {
            if (++tried > kMaxIndexes)
            {
                engine::log("Animate: [%s] names more than %ld frame indexes; the rest are left out",
                            specification.c_str(), kMaxIndexes);
                return true;
            }
            std::string name = folder + stem + paddedIndex(index, width) + extension;
            // An index without a registered frame is passed over silently, so a range may have
            // gaps.
            if (ImageManager::shared().spriteFrame(name))
                names.push_back(std::move(name));
            if (index == last)
                break;
        }
    }
    return true;
}
