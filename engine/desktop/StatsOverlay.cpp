/*
 * Keeps a smoothed frame rate and turns text into rectangles for the caller to draw. addFrame()
 * updates the rate, while the layout functions are static and use only their arguments, so the
 * rate has to be passed to layout() by the caller. layout() formats two lines and has layoutText()
 * place a rectangle for each filled font cell.
 */
#include "engine/desktop/StatsOverlay.h"

#include <cstdio>

namespace engine
{

namespace
{
struct Glyph
{
    char character;
    // Five rows top to bottom, three cells each, 'x' filled.
    const char* rows[5];
};

constexpr Glyph kGlyphs[] = {
    {'0', {"xxx", "x.x", "x.x", "x.x", "xxx"}}, {'1', {".x.", "xx.", ".x.", ".x.", "xxx"}},
    {'2', {"xxx", "..x", "xxx", "x..", "xxx"}}, {'3', {"xxx", "..x", "xxx", "..x", "xxx"}},
    {'4', {"x.x", "x.x", "xxx", "..x", "..x"}}, {'5', {"xxx", "x..", "xxx", "..x", "xxx"}},
    {'6', {"xxx", "x..", "xxx", "x.x", "xxx"}}, {'7', {"xxx", "..x", "..x", "..x", "..x"}},
    {'8', {"xxx", "x.x", "xxx", "x.x", "xxx"}}, {'9', {"xxx", "x.x", "xxx", "..x", "xxx"}},
    {'.', {"...", "...", "...", "...", ".x."}}, {'F', {"xxx", "x..", "xx.", "x..", "x.."}},
    {'P', {"xxx", "x.x", "xxx", "x..", "x.."}}, {'S', {"xxx", "x..", "xxx", "..x", "xxx"}},
    {'D', {"xx.", "x.x", "x.x", "x.x", "xx."}}, {'R', {"xx.", "x.x", "xx.", "x.x", "x.x"}},
    {'A', {".x.", "x.x", "xxx", "x.x", "x.x"}}, {'W', {"x.x", "x.x", "x.x", "xxx", "x.x"}},
};

const Glyph* findGlyph(char c)
{
    for (const Glyph& glyph : kGlyphs)
        if (glyph.character == c)
            return &glyph;
    return nullptr;
}
}  // namespace

std::vector<Rect> StatsOverlay::layoutText(const std::string& text, const Vec2& origin, float cell)
{
    std::vector<Rect> rects;
    float x = origin.x;
    for (char c : text)
    {
        // Glyph rows run downwards while y grows upwards, so row 0 lands four cells above the
        // origin.
        if (const Glyph* glyph = findGlyph(c))
            for (int row = 0; row < 5; ++row)
                for (int column = 0; column < 3; ++column)
                    if (glyph->rows[row][column] == 'x')
                        rects.emplace_back(x + column * cell, origin.y + (4 - row) * cell, cell, cell);
        // Three cells of glyph and one of gap, also for characters without a glyph, which is how a
        // space gets its width.
        x += 4 * cell;
    }
    return rects;
}

std::vector<Rect> StatsOverlay::layout(float fps, int drawCalls, float cell)
{
    char fpsText[32];
    char drawText[32];
    std::snprintf(fpsText, sizeof fpsText, "FPS %.1f", double(fps));
    std::snprintf(drawText, sizeof drawText, "DRAWS %d", drawCalls);
    Vec2 margin(cell * 2, cell * 2);
    std::vector<Rect> rects = layoutText(fpsText, margin, cell);
    // Five rows of the lower line plus two empty ones.
    std::vector<Rect> upper = layoutText(drawText, margin + Vec2(0.f, cell * 7), cell);
    rects.insert(rects.end(), upper.begin(), upper.end());
    return rects;
}

// The first frame sets the rate outright; later ones count for a tenth. At 60, a frame of 0.05 s
// (20 per second) gives 56. Times of zero or less are ignored, which also avoids dividing by zero.
void StatsOverlay::addFrame(double seconds)
{
    if (seconds <= 0.0)
        return;
    float instant = float(1.0 / seconds);
    _fps = _fps <= 0.f ? instant : _fps * 0.9f + instant * 0.1f;
}

}  // namespace engine
