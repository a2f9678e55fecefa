#pragma once
#include "engine/director/Backend.h"

namespace engine
{

// No window: frames are only stepped. Tests, simulations and servers use it.
class HeadlessBackend : public Backend
{
public:
    bool createWindow(View& view) override { return true; }
    bool pollEvents() override { return !_quit; }
    void render(Scene* scene, bool displayStats) override { ++_frames; }
    bool isHeadless() const override { return true; }
    void requestQuit() { _quit = true; }
    long renderedFrames() const { return _frames; }

private:
    bool _quit = false;
    long _frames = 0;
};

}  // namespace engine
