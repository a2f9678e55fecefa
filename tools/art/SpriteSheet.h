#pragma once
// A sprite sheet in the making: named images are trimmed to their visible pixels, packed onto one
// texture and described by a property list ("frames" with frame / offset / rotated / sourceSize /
// sourceColorRect, "metadata" of format 2).
#include <string>
#include <vector>

#include "tools/art/RgbaImage.h"

namespace art
{

class SpriteSheet
{
public:
    struct Frame
    {
        std::string name;
        int sourceWidth = 0;
        int sourceHeight = 0;
        PixelRect trimmed;  // the visible part, in the source image
        int x = 0;          // where it lies on the sheet
        int y = 0;
    };

    void add(const std::string& name, const RgbaImage& image);
    // Packs every frame with `padding` free pixels around each; frames whose visible pixels are the same
    // share one place. False, with `error`, when they do not fit a square of `maxSide` pixels, when there
    // are none, or when a name is given twice.
    bool pack(int padding, int maxSide, std::string& error);

    const RgbaImage& texture() const { return _texture; }
    const std::vector<Frame>& frames() const { return _frames; }
    // The property list naming `textureFile` as its texture; frames in name order.
    std::string plistText(const std::string& textureFile) const;
    // The same for only the frames whose names begin with one of `prefixes` (another sheet on the same
    // texture, loaded under its own key).
    std::string plistText(const std::string& textureFile, const std::vector<std::string>& prefixes) const;

private:
    std::vector<Frame> _frames;
    std::vector<RgbaImage> _images;
    RgbaImage _texture;
};

}  // namespace art
