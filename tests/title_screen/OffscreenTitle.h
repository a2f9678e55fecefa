#pragma once
// The game launched in a hidden desktop window (SDL's off-screen driver), with helpers to draw a frame,
// keep it as a PNG in the test's temporary folder and read it at points of the scene.
#include <string>

#include "engine/base/Types.h"
#include "engine/desktop/FrameImage.h"
#include "tests/title_screen/TitleLaunch.h"

namespace engine
{
class DesktopBackend;
}

namespace td::test
{

class OffscreenTitle : public TitleLaunch
{
protected:
    void TearDown() override;

    // Opens the window at `size` and launches the game in it; false (the test is to be skipped) when
    // there is no off-screen display.
    bool openWindow(const engine::Size& size);

    // The running scene drawn as one frame, also written to "<name>.png" in the temporary folder.
    engine::FrameImage capture(const std::string& name);
    // The frame pixel under a point of the scene (design coordinates).
    static engine::Color4B at(const engine::FrameImage& image, const engine::Vec2& point);
    static int brightness(const engine::Color4B& c) { return (c.r + c.g + c.b) / 3; }

    engine::DesktopBackend* desktop = nullptr;
};

}  // namespace td::test
