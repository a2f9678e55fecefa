#pragma once
// Frame animations of named images: frames of the image manager, else whole image files.
#include <cstddef>
#include <string>
#include <vector>

namespace engine
{
class Animation;
}

// The decimal index left-padded with "0" to `width` characters.
std::string paddedIndex(int index, size_t width);

// An autoreleased animation showing the frames in order, once, each for duration / number of frames.
// A name is a frame of the image manager, else an image file; names that are neither are skipped.
engine::Animation* createAnimation(const std::vector<std::string>& names, float duration);
// The names prefix + index + suffix.
engine::Animation* createAnimation(const std::string& prefix, const std::vector<std::string>& indexes,
                                   const std::string& suffix, float duration);
// The indexes first … last (counting down when last < first), left-padded with "0" to the digits of
// the wider of the two: (…, 1, 12, …) gives 01 … 12.
engine::Animation* createAnimation(const std::string& prefix, int first, int last, const std::string& suffix,
                                   float duration);
