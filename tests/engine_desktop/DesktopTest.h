#pragma once
// A desktop backend with a small off-screen window per test, a scratch folder on the search paths, and
// helpers to draw a scene and look at its pixels.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/desktop/FrameImage.h"
#include "tests/support/ScratchResources.h"
#include "tests/support/TestSupport.h"

namespace engine
{
class Scene;
class Sprite;
}  // namespace engine

namespace td::test
{

class DesktopTest : public EngineTest
{
protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 150;

    void SetUp() override;
    void TearDown() override;

    // A scene that runs from the next frame on.
    engine::Scene* runScene();
    // One frame through the director, then the running scene captured.
    engine::FrameImage frame();
    // With TD_SAVE_FRAMES=folder, writes the image there as a PNG named after the test, to look at.
    void keepForInspection(const engine::FrameImage& image, const std::string& suffix = "") const;
    engine::DesktopBackend& backend() { return *_backend; }
    std::string path(const std::string& name) const { return _files.path(name); }
    // A PNG of `width` x `height` pixels from a function of the pixel (x, y from the top-left).
    template <class PixelOf>
    void writePng(const std::string& name, int width, int height, PixelOf pixelOf) const
    {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                engine::Color4B c = pixelOf(x, y);
                rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
            }
        _files.writeImage(name, width, height, rgba);
    }
    void writeText(const std::string& name, const std::string& text) const { _files.write(name, text); }
    // A sprite of a new `width` x `height` PNG of one colour.
    engine::Sprite* solidSprite(const std::string& name, int width, int height,
                                const engine::Color4B& color) const;

private:
    ScratchResources _files{"engine_desktop"};
    engine::DesktopBackend* _backend = nullptr;
};

struct PixelCheck
{
    int x;
    int y;
    engine::Color4B color;
};
// Each listed frame pixel (y from the bottom) is within `tolerance` of its colour.
void expectPixels(const engine::FrameImage& image, std::initializer_list<PixelCheck> checks,
                  int tolerance = 3);

// Channels within `tolerance` of each other.
::testing::AssertionResult colorNear(const engine::Color4B& actual, const engine::Color4B& expected,
                                     int tolerance = 3);

}  // namespace td::test
