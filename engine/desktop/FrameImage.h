#pragma once
// A frame read back from the GPU: RGBA8888 rows, top row first.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine
{

struct FrameImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    // The pixel at frame pixel (x, y), y counted from the bottom as in design coordinates; transparent
    // black outside the image.
    Color4B pixel(int x, int y) const;
    // Writes a PNG; false (logged) when it cannot be written or there is nothing to write.
    bool savePng(const std::string& path) const;
};

}  // namespace engine
