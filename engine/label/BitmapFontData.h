#pragma once
// The content of a bitmap font description (the text ".fnt" format), as read by BitmapFontParser.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/label/Font.h"

namespace engine
{

struct BitmapFontData
{
    std::string face;
    // The size the font was made at ("info size"; some tools write it negative, kept as its magnitude).
    float size = 0.f;
    float lineHeight = 0.f;
    float base = 0.f;
    // The page size the glyph rectangles refer to; 0 when not given.
    int scaleW = 0;
    int scaleH = 0;
    // Page id → image file as written (relative to the description's folder).
    std::map<int, std::string> pages;
    // FontGlyph::page holds the page id.
    std::unordered_map<char32_t, FontGlyph> glyphs;
    // kerningKey(first, second) → amount.
    std::unordered_map<uint64_t, float> kerning;

    static uint64_t kerningKey(char32_t first, char32_t second) { return (uint64_t(first) << 32) | second; }
};

}  // namespace engine
