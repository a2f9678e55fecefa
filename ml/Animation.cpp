/*
 * Builds frame animations from lists of image names. The overloads feed one another: a number
 * range becomes padded indexes, indexes become full names, and the overload taking names looks the
 * images up and sets the timing.
 */
#include "ml/Animation.h"

#include <algorithm>

#include "engine/sprite/Animation.h"
#include "ml/ImageManager.h"

std::string paddedIndex(int index, size_t width)
{
    std::string digits = std::to_string(index);
    // Index 7 at width 2 gives "07"; digits already wide enough are returned unchanged.
    return digits.size() < width ? std::string(width - digits.size(), '0') + digits : digits;
}

engine::Animation* createAnimation(const std::vector<std::string>& names, float duration)
{
    engine::Animation* animation = engine::Animation::create();
    for (const std::string& name : names)
    {
        if (engine::SpriteFrame* frame = ImageManager::shared().spriteFrame(name))
            animation->addSpriteFrame(frame);
        else
            animation->addSpriteFrameWithFile(name);
    }
    // The time is shared among the frames really added, so a skipped name does not shorten the
    // whole: 4 names with 1 skipped over 1.2 s give 3 frames of 0.4 s. With no frames the division
    // is avoided.
    const size_t count = animation->getFrames().size();
    animation->setDelayPerUnit(count == 0 ? 0.f : duration / static_cast<float>(count));
    return animation;
}

engine::Animation* createAnimation(const std::string& prefix, const std::vector<std::string>& indexes,
                                   const std::string& suffix, float duration)
{
    std::vector<std::string> names;
    names.reserve(indexes.size());
    for (const std::string& index : indexes)
        names.push_back(prefix + index + suffix);
    return createAnimation(names, duration);
}

engine::Animation* createAnimation(const std::string& prefix, int first, int last, const std::string& suffix,
                                   float duration)
{
    const size_t width = std::max(std::to_string(first).size(), std::to_string(last).size());
    const int direction = last < first ? -1 : 1;
    std::vector<std::string> indexes;
    // The test for the end comes after the push, so both ends are included and first == last gives
    // one frame. 8 to 11 gives 08, 09, 10, 11; 3 to 1 gives 3, 2, 1.
    for (int index = first;; index += direction)
    {
        indexes.push_back(paddedIndex(index, width));
        if (index == last)
            break;
    }
    return createAnimation(prefix, indexes, suffix, duration);
}
