#pragma once
// A sprite sheet in the making: named images are trimmed to their visible pixels, packed onto one
// texture and described by a property list ("frames" with frame / offset / rotated / sourceSize /
// sourceColorRect, "metadata" of format 2).
//
// Each image may come with a double-size rendering of the same picture. The sheet is then also made
// at twice the pixels with every frame at exactly twice its place, so that the one property list
// (in 1x pixels, which are design units) describes both textures.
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
    // With its double-size rendering, which must be exactly twice as wide and high.
    bool add(const std::string& name, const RgbaImage& image, const RgbaImage& doubled, std::string& error);
    // Packs every frame with `padding` free pixels around each; frames whose visible pixels are the same
    // share one place. False, with `error`, when they do not fit a square of `maxSide` pixels, when there
    // are none, or when a name is given twice.
    bool pack(int padding, int maxSide, std::string& error);

    const RgbaImage& texture() const { return _texture; }
    // The double-size texture; empty unless every image came with its double.
    const RgbaImage& doubleTexture() const { return _doubleTexture; }
    const std::vector<Frame>& frames() const { return _frames; }
    // The property list naming `textureFile` as its texture; frames in name order.
    std::string plistText(const std::string& textureFile) const;
    // The same for only the frames whose names begin with one of `prefixes` (another sheet on the same
    // texture, loaded under its own key).
    std::string plistText(const std::string& textureFile, const std::vector<std::string>& prefixes) const;

private:
    std::vector<Frame> _frames;
    std::vector<RgbaImage> _images;
    std::vector<RgbaImage> _doubles;
    RgbaImage _texture;
    RgbaImage _doubleTexture;
};

}  // namespace art
