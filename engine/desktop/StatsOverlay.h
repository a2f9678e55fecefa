#pragma once
// The frame statistics drawn in a corner: frames per second and draw calls, in a tiny built-in block
// font (3 x 5 cells) laid out as solid rectangles.
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine
{

class StatsOverlay
{
public:
    // Rectangles in frame pixels (origin bottom-left) of `text` with its bottom-left at `origin`, each
    // font cell `cell` pixels wide. Knows digits, '.', ' ' and the letters of "FPS" and "DRAWS"; any
    // other character is a blank.
    static std::vector<Rect> layoutText(const std::string& text, const Vec2& origin, float cell);
    // Both lines of the statistics ("DRAWS n" above "FPS f") at the bottom-left corner of the frame.
    static std::vector<Rect> layout(float fps, int drawCalls, float cell);
    // Frames per second smoothed over recent frames.
    void addFrame(double seconds);
    float fps() const { return _fps; }

private:
    float _fps = 0.f;
};

}  // namespace engine
