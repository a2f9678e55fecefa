#pragma once
// The desktop platform: an SDL2 window with an OpenGL ES 2 context (vsync), input from SDL, frames drawn
// by the GLRenderer. With SDL_VIDEODRIVER=offscreen the window is an off-screen surface: no display is
// needed (tests, screenshots).
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "engine/desktop/FrameImage.h"
#include "engine/desktop/GLRenderer.h"
#include "engine/desktop/SdlInput.h"
#include "engine/desktop/StatsOverlay.h"
#include "engine/director/Backend.h"

struct SDL_Window;
union SDL_Event;

namespace engine
{

class DesktopBackend : public Backend
{
public:
    DesktopBackend() = default;
    ~DesktopBackend() override;
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    // Starts SDL video and opens the window with its context. With `keepHidden` the window is never
    // shown (frames can still be captured) and any video driver will do; otherwise a driver without a
    // display counts only when SDL_VIDEODRIVER names it. False, logged, when no window or context can be had.
    bool open(const Size& frameSize, bool fullscreen, bool keepHidden);
    bool isOpen() const { return _window != nullptr; }

    // --- Backend -------------------------------------------------------------------------------------
    // Opens the window for the view (or adapts the one open already: title, size, full screen) and
    // gives the view the frame size the window really has.
    bool createWindow(View& view) override;
    bool pollEvents() override;
    void render(Scene* scene, bool displayStats) override;
    // Headless until a window is open.
    bool isHeadless() const override { return _window == nullptr; }
    // Draws the running scene again into an off-screen buffer and writes it as PNG.
    bool saveScreenshot(const std::string& pngPath) override;

    // Whether render() draws into a window kept hidden (on by default). Tests that step many frames and
    // look at a few turn it off: captureFrame and saveScreenshot draw their own frame anyway.
    void setDrawsHiddenFrames(bool on) { _drawsHiddenFrames = on; }
    // Draws the scene as one frame off screen and reads it back (empty without a window).
    FrameImage captureFrame(Scene* scene, bool displayStats = false);
    // Counts of the last frame drawn (shown or captured).
    const GLRenderer::FrameStats& getFrameStats() const;
    GLRenderer* getRenderer() const { return _renderer.get(); }

    // The window was hidden or minimised / shown or restored again.
    void setLifecycleCallbacks(std::function<void()> onBackground, std::function<void()> onForeground);
    bool isInBackground() const { return _inBackground; }
    // What a lost context means: the context is made anew, every GL object is rebuilt on next use and
    // kEventRendererRecreated is dispatched. False, logged, when no new context can be had.
    bool recreateContext();
    // Handles one SDL event as pollEvents does (tests push synthetic ones through here).
    void handleEvent(const SDL_Event& event);
    SDL_Window* getWindow() const { return _window; }

private:
    bool createContext();
    // Whether the video driver shows windows to someone (or was chosen by name).
    static bool hasDisplay();
    GLRenderer::Layout layout() const;
    // The scene and, when asked, the statistics overlay into `framebuffer` (0: the window's).
    void drawFrame(Scene* scene, bool displayStats, const GLRenderer::Layout& frame, unsigned framebuffer);
    void syncFrameSize();
    void handleWindowEvent(const SDL_Event& event);
    void enterBackground();
    void enterForeground();

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _videoStarted = false;
    bool _keepHidden = false;
    bool _drawsHiddenFrames = true;
    bool _quit = false;
    bool _inBackground = false;
    bool _lastDisplayStats = false;
    uint64_t _lastFrameTicks = 0;
    std::unique_ptr<GLRenderer> _renderer;
    SdlInput _input;
    StatsOverlay _stats;
    std::function<void()> _onBackground;
    std::function<void()> _onForeground;
};

}  // namespace engine
