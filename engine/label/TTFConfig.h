#pragma once
#include <string>
#include <utility>

namespace engine
{

// A TrueType font for a label: the file (through the search paths, or absolute), the size in pixels of the
// em square, and an outline thickness in pixels (0: none).
struct TTFConfig
{
    std::string fontFilePath;
    float fontSize = 12.f;
    int outlineSize = 0;

    TTFConfig() = default;
    TTFConfig(std::string file, float size = 12.f, int outline = 0)
        : fontFilePath(std::move(file)), fontSize(size), outlineSize(outline)
    {
    }
};

}  // namespace engine
